<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>QZAQffVDXNodeDict</name>
    <message>
        <source>/</source>
        <translation>File Format Root</translation>
    </message>
    <message>
        <source>/KA</source>
        <translation>ZAQ-Composite-Format.</translation>
    </message>
    <message>
        <source>/KA/CharacterList</source>
        <translation>Character list</translation>
    </message>
    <message>
        <source>/KA/CharacterList/Components</source>
        <translation>Component list</translation>
    </message>
    <message>
        <source>/ZAQBE</source>
        <translation>ZAQ-Bezier-Format.</translation>
    </message>
    <message>
        <source>/ZAQVX</source>
        <translation>ZAQ-Vardus-Format.</translation>
    </message>
    <message>
        <source>/ZAQQQ</source>
        <translation>ZAQ-Quadratic-Spline-Format.</translation>
    </message>
    <message>
        <source>/ZAQSC</source>
        <translation>ZAQ-Scanline-Format.</translation>
    </message>
    <message>
        <source>/ZAQIB</source>
        <translation>ZAQ-Bezier-Format.</translation>
    </message>
    <message>
        <source>/ZAQII</source>
        <translation>ZAQ-Vardus-Format.</translation>
    </message>
    <message>
        <source>/ZAQIQ</source>
        <translation>ZAQ-Quadratic-Spline-Format.</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader</source>
        <translation>Typeface header</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/ByteOrder</source>
        <translation>Byte order: 0x0000 = big-end first, 0x0101 = little-end first</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/FontNumber</source>
        <translation>Number on ZAQ list</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/FileName</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/FontName</source>
        <translation>Font name</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/FormatId</source>
        <translation>Data format</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/CreationDay</source>
        <translation>Production date</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/CreationMonth</source>
        <translation>Production month</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/CreationYear</source>
        <translation>Production year</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/ChangeDay</source>
        <translation>Day of last change</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/ChangeMonth</source>
        <translation>Month of last change</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/ChangeYear</source>
        <translation>Year of last change</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/FontType</source>
        <translation>Indicator for font = 1</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/NumChars</source>
        <translation>Number of characters</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/CapHeight</source>
        <translation>Cap height</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/BodySize</source>
        <translation>Body size</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/xHeight</source>
        <translation>x-height</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/BaseDistance</source>
        <translation>Distance base line - lower body</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/LineDistance</source>
        <translation>Text line distance for setting</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/StrokeWidth</source>
        <translation>Stem thickness</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/ItalicAngle</source>
        <translation>Angle of italization [1/10 deg]</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/PointSize</source>
        <translation>Optimum point size for setting</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/MediumWidth</source>
        <translation>Average character width</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/MinX</source>
        <translation>x minimum of the typeface bounding box</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/MaxX</source>
        <translation>x maximum of the typeface bounding box</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/MinY</source>
        <translation>y minimum of the typeface bounding box</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/MaxY</source>
        <translation>y maximum of the typeface bounding box</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/xPixelSize</source>
        <translation>X-Ausdehnung eines Bildpunktes [1/1000mm]</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/yPixelSize</source>
        <translation>Y-Ausdehnung eines Bildpunktes [1/1000mm]</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/xResolution</source>
        <translation>Geviertauflösung in X-Richtung [Pixel]</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/yResolution</source>
        <translation>Geviertauflösung in Y-Richtung [Pixel]</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/ScanDirection</source>
        <translation>Abtastkennung der Bilddaten</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/CellWidth</source>
        <translation>Breite der Druckzelle [Pixel]</translation>
    </message>
    <message>
        <source>/ZAQBE/FontHeader/CellHeight</source>
        <translation>Höhe der Druckzelle [Pixel]</translation>
    </message>
    <message>
        <source>/ZAQBE/FDBL</source>
        <translation>Format Definition Block</translation>
    </message>
    <message>
        <source>/ZAQBE/FDBL/Version</source>
        <translation>format version number</translation>
    </message>
    <message>
        <source>/ZAQBE/FDBL/CharNameBytes</source>
        <translation>number of bytes for character names</translation>
    </message>
    <message>
        <source>/ZAQBE/FDBL/IndexBytes</source>
        <translation>number of bytes for indices</translation>
    </message>
    <message>
        <source>/ZAQBE/FDBL/CharHeadBytes</source>
        <translation>length of character header in bytes</translation>
    </message>
    <message>
        <source>/ZAQBE/FORT</source>
        <translation>Font Reference Table</translation>
    </message>
    <message>
        <source>/ZAQBE/FOGL</source>
        <translation>Font Guide Lines</translation>
    </message>
    <message>
        <source>/ZAQBE/SCAL</source>
        <translation>Font Scaling Data</translation>
    </message>
    <message>
        <source>/ZAQBE/SCAL/CacheId</source>
        <translation>typeface identity number</translation>
    </message>
    <message>
        <source>/ZAQBE/SCAL/xGrid</source>
        <translation>x-resolution grid size</translation>
    </message>
    <message>
        <source>/ZAQBE/SCAL/yGrid</source>
        <translation>y-resolution grid size</translation>
    </message>
    <message>
        <source>/ZAQBE/SCAL/StemWidth</source>
        <translation>canonical stem width</translation>
    </message>
    <message>
        <source>/ZAQBE/SCAL/StemTolerance</source>
        <translation>tolerance of the canonical stem width [1/128 target grid]</translation>
    </message>
    <message>
        <source>/ZAQBE/SCAL/StemGrid</source>
        <translation>grid size limit for canonical stem width</translation>
    </message>
    <message>
        <source>/ZAQBE/SCAL/DropoutGrid</source>
        <translation>grid size limit for dropout control</translation>
    </message>
    <message>
        <source>/ZAQBE/CharacterList</source>
        <translation>Character list</translation>
    </message>
    <message>
        <source>/ZAQBE/CharacterList/CharacterHeader</source>
        <translation>Character Header</translation>
    </message>
    <message>
        <source>/ZAQBE/CharacterList/CharacterHeader/ZAQNumber</source>
        <translation>Character number</translation>
    </message>
    <message>
        <source>/ZAQBE/CharacterList/CharacterHeader/ZAQNext</source>
        <translation>Number of following part</translation>
    </message>
    <message>
        <source>/ZAQBE/CharacterList/CharacterHeader/CharType</source>
        <translation>Character type</translation>
    </message>
    <message>
        <source>/ZAQBE/CharacterList/CharacterHeader/NumDigs</source>
        <translation>Number of digitizations</translation>
    </message>
    <message>
        <source>/ZAQBE/CharacterList/CharacterHeader/TWidth</source>
        <translation>Total width</translation>
    </message>
    <message>
        <source>/ZAQBE/CharacterList/CharacterHeader/LSB</source>
        <translation>Left side bearing</translation>
    </message>
    <message>
        <source>/ZAQBE/CharacterList/CharacterHeader/CWidth</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>/ZAQBE/CharacterList/CharacterHeader/RSB</source>
        <translation>Right side bearing</translation>
    </message>
    <message>
        <source>/ZAQBE/CharacterList/CharacterHeader/XMin</source>
        <translation>X minimum</translation>
    </message>
    <message>
        <source>/ZAQBE/CharacterList/CharacterHeader/XMax</source>
        <translation>X maximum</translation>
    </message>
    <message>
        <source>/ZAQBE/CharacterList/CharacterHeader/YMin</source>
        <translation>Y minimum</translation>
    </message>
    <message>
        <source>/ZAQBE/CharacterList/CharacterHeader/YMax</source>
        <translation>Y maximum</translation>
    </message>
    <message>
        <source>/ZAQBE/CharacterList/CharacterHeader/Unit</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>/ZAQBE/CharacterList/ContourHeader</source>
        <translation>Contour header</translation>
    </message>
    <message>
        <source>/ZAQBE/CharacterList/PointList</source>
        <translation>Point list</translation>
    </message>
    <message>
        <source>/ZAQBE/CharacterList/Instructions</source>
        <translation>Instruction list</translation>
    </message>
    <message>
        <source>/ZAQBE/CharacterList/ScanLineList</source>
        <translation>Zeilenadressbuch</translation>
    </message>
    <message>
        <source>/ZAQBE/CharacterList/ScanTransitions</source>
        <translation>Übergänge</translation>
    </message>
</context>
</TS>
