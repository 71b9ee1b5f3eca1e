// The XML dump of a node tree, in one place for all node kinds.
//
// <?xml version="1.0"?>          (only when the dump starts at the root)
// <ZAQFFL>                       (the root element, not indented)
//  <head>                        (every other element indented by its depth)
//   <version>0x00010000</version>
//  </head>
//  <List index="0"> ... </List>  (one element per list item)
// <!-- ...                       (items left out of a long list)
// </ZAQFFL>
//
// Element names are node names with every character that an XML name may not
// hold replaced by "_", and a leading "_" when they do not start with a letter
// or "_"; texts and attribute values are escaped. A dump loads the whole
// subtree and leaves every list of it without a current item.

#include "gui/nodetree/qzaqffnode.h"

#include <QFile>
#include <QTextStream>

#include "gui/nodetree/qzaqfflist.h"
#include "gui/nodetree/qzaqffvalue.h"

namespace {

bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

QString elementName(const char *name)
{
    QString out;
    const char *p = name ? name : "";
    if (!isAsciiLetter(*p) && *p != '_')
        out += QLatin1Char('_');
    for (; *p; ++p) {
        const char c = *p;
        if (isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.')
            out += QLatin1Char(c);
        else
            out += QLatin1Char('_');
    }
    return out;
}

// Escapes the markup characters; characters that XML 1.0 does not allow at
// all become U+FFFD.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        switch (u) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&apos;");
            break;
        default:
            if ((u < 0x20 && u != 0x09 && u != 0x0a && u != 0x0d) || c.isSurrogate() ||
                u == 0xfffe || u == 0xffff)
                out += QChar(0xfffd);
            else
                out += c;
        }
    }
    return out;
}

}  // namespace

void QZAQffNode::dumpXml(QTextStream &stream, unsigned maxItems, const char *attributeName,
                         const char *attributeValue)
{
    dumpNodeXml(stream, maxItems, attributeName, attributeValue);
}

void QZAQffNode::dumpNodeXml(QTextStream &stream, unsigned maxItems, const char *attributeName,
                             const char *attributeValue)
{
    const bool isRoot = nodePath() == "/";
    const QString tag = isRoot ? QStringLiteral("ZAQFFL") : elementName(name());
    const QString indent(isRoot ? 0 : depth(), QLatin1Char(' '));
    const QList<QZAQffNode *> children = childNodes(3);
    if (isRoot)
        stream << "<?xml version=\"1.0\"?>\n";
    stream << indent << '<' << tag;
    if (attributeName && attributeValue)
        stream << ' ' << elementName(attributeName) << "=\""
               << escaped(QString::fromUtf8(attributeValue)) << '"';
    stream << ">\n";
    for (QZAQffNode *child : children)
        child->dumpXml(stream, maxItems, nullptr, nullptr);
    stream << indent << "</" << tag << ">\n";
}

void QZAQffNode::dumpToFile(const char *path)
{
    if (!path)
        return;
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QTextStream out(&file);
    out << tr("[NOTE] Don't know how to dump node \"%1\".").arg(QString::fromUtf8(nodePath()));
}

void QZAQffValue::dumpXml(QTextStream &stream, unsigned, const char *, const char *)
{
    const QString tag = elementName(name());
    stream << QString(depth(), QLatin1Char(' ')) << '<' << tag << '>' << escaped(text()) << "</"
           << tag << ">\n";
}

void QZAQffList::dumpXml(QTextStream &stream, unsigned maxItems, const char *, const char *)
{
    const unsigned limit = maxItems < 8 ? 8 : maxItems;
    const unsigned count = m_itemCount;
    unsigned head = count, tailStart = count, leftOut = 0;
    if (limit < count) {
        head = limit / 2;
        tailStart = count - head;
        leftOut = count - 2 * head;
    }
    for (unsigned i = 0; i < head; ++i) {
        if (!selectItem(i))
            break;
        dumpNodeXml(stream, maxItems, "index", QByteArray::number(i).constData());
    }
    if (leftOut != 0) {
        // "--" may not occur inside a comment.
        QString text = tr("... left out %1 out of %2 <%3> nodes ...")
                           .arg(QString::number(leftOut), QString::number(count),
                                QString::fromUtf8(name()));
        while (text.contains(QLatin1String("--")))
            text.replace(QLatin1String("--"), QLatin1String("- -"));
        stream << "<!-- ...\n.\n.\n.\n" << text << "\n.\n.\n.\n ...-->\n";
    }
    for (unsigned i = tailStart;; ++i) {
        if (!selectItem(i))
            break;
        dumpNodeXml(stream, maxItems, "index", QByteArray::number(i).constData());
    }
}
