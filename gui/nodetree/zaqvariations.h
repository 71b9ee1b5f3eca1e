#pragma once
// The variation settings of a variable font as the font metadata holds them:
// the design axes, the named instances (each tied to the master font that
// realises it, with a position on every axis) and whether a variable font is
// produced at all. Plain value types, copied member by member.
//
// Invariant kept by the editors of the settings: every instance has one
// coordinate per axis, in axis order. Readers do not rely on it.

#include <QString>
#include <vector>

struct zaqVarAxis {
    zaqVarAxis() = default;
    zaqVarAxis(const QString &tag, const QString &name, float minimum, float defaultValue,
               float maximum)
        : tag(tag), name(name), minimum(minimum), defaultValue(defaultValue), maximum(maximum)
    {
    }

    QString tag;   // four characters, for example "wght"
    QString name;  // shown to users and written as a name record
    float minimum = 0.0f;
    float defaultValue = 0.0f;
    float maximum = 0.0f;
};

// The position of one instance on one axis. A cleared coordinate is all 0; a
// new one at a position has that position as value, minimum and maximum.
struct zaqVarCoord {
    zaqVarCoord() = default;
    explicit zaqVarCoord(float position) : value(position), minimum(position), maximum(position) {}

    int flags = 0;  // bits 0 and 1: the per-axis flags of the variation build
    float value = 0.0f;  // the position (peak) on the axis
    float minimum = 0.0f;
    float maximum = 0.0f;
};

struct zaqVarInstance {
    zaqVarInstance() = default;
    zaqVarInstance(const QString &fontFile, const QString &name) : fontFile(fontFile), name(name) {}

    // Bits 0 and 1: the instance is intermediate, with its own minimum and
    // maximum on every axis.
    int flags = 0;
    QString fontFile;  // the master font (".ib") that realises the instance
    QString name;
    std::vector<zaqVarCoord> coords;  // one per axis, in axis order
};

struct zaqVariations {
    // True when the instance has bit 0 or bit 1 of its flags set; false for
    // an index outside the instances.
    bool hasLimits(int instance) const;

    std::vector<zaqVarAxis> axes;
    std::vector<zaqVarInstance> instances;
    bool variableFont = false;
};

// The display text of an axis value: the value as a 16.16 fixed number
// (clamped to its range) written in decimal by a 16.16 value validator.
QString zaqVarValueText(float value);
