// The character's supplementary data (guidelines, point marks, code set,
// highlighted selections, drag snapshot) and its own variation coordinates.
#include "gui/glyph/character/qzaqffcharacter.h"

#include <cstring>
#include <new>

#include "gui/fontfiles/qzaqfffont.h"
#include "gui/nodetree/qzaqffnode.h"
#include "gui/nodetree/qzaqmessagesink.h"

// Keeps rarely needed data in a block that is allocated on first use, and exchanges variation
// coordinates between character and font. The accessors go through supData, which falls back to
// one shared global object if the allocation fails. The snapshot and the variation are written
// only to a block of the character's own, so they call useSupData and test its result. Applying
// and undoing a variation are the same swap and belong in pairs.
QZAQffCharacter::SupData::SupData() = default;

QZAQffCharacter::SupData::~SupData()
{
    // The snapshot is owned here; the pointers in highlights are not deleted.
    delete snapshot;
}

QZAQffCharacter::SupData &QZAQffCharacter::globalSupData()
{
    static SupData global;
    return global;
}

bool QZAQffCharacter::useSupData(bool release)
{
    // Releasing drops guidelines, marks, charset, highlights and snapshot together, and the result
    // is then false.
    if (release) {
        delete m_supData;
        m_supData = nullptr;
    } else if (!m_supData) {
        m_supData = new (std::nothrow) SupData;
        if (!m_supData)
            QZAQMessageSink::message(
                QStringLiteral("[ERROR] Not enought memory for QZAQffCharacter::SupData, using "
                               "global object instead."),
                true);
    }
    return m_supData != nullptr;
}

QZAQffCharacter::SupData *QZAQffCharacter::supData()
{
    useSupData(false);
    // The result is not null, but after a failed allocation the object is shared with other
    // characters in the same state.
    return m_supData ? m_supData : &globalSupData();
}

bool QZAQffCharacter::setGuidelines(const ZaqGuidelines &g)
{
    QZAQGuidelines &own = supData()->guidelines;
    bool changed = false;
    // Leading values, grid values, the five counters, the frame, the list.
    if (std::memcmp(own.hline, g.hline, sizeof g.hline) ||
        std::memcmp(own.metric_lines, g.metric_lines, sizeof g.metric_lines) ||
        std::memcmp(own.vline, g.vline, sizeof g.vline))
        changed = true;
    if (own.grid_mode != g.grid_mode || own.xdist != g.xdist || own.ydist != g.ydist)
        changed = true;
    if (own.xnum != g.xnum || own.ynum != g.ynum || own.grid_xorigin != g.grid_xorigin ||
        own.grid_yorigin != g.grid_yorigin || own.grid_in_em != g.grid_in_em)
        changed = true;
    if (own.em_frame != g.em_frame || own.inner_frame != g.inner_frame ||
        own.emsize != g.emsize || own.emoffs != g.emoffs || own.frame != g.frame ||
        !(own.angle == g.angle))
        changed = true;
    // The lists are compared only when the counts agree and are not zero, so memcmp neither runs
    // past the shorter list nor touches an empty one.
    if (own.guideline_count != g.guideline_count ||
        (g.guideline_count &&
         std::memcmp(own.guidelines, g.guidelines, g.guideline_count * sizeof(guideline_item))))
        changed = true;
    if (changed)
        own.assign(g);
    return changed;
}

QZAQPointMarks::Header &QZAQffCharacter::pointMarks()
{
    return supData()->marks.header();
}

QZAQffCharset &QZAQffCharacter::charset()
{
    // The reference points into the supplementary data and must not be used after
    // useSupData(true).
    return supData()->charset;
}

QList<const QZAQOutlineSelection *> &QZAQffCharacter::highlightSelections()
{
    return supData()->highlights;
}

void QZAQffCharacter::setOutlineSnapshot(bool release)
{
    if (release) {
        // Releasing does not create the data block just to clear a pointer in it.
        if (m_supData) {
            delete m_supData->snapshot;
            m_supData->snapshot = nullptr;
        }
        return;
    }
    // Tests for a block of its own, since a snapshot in the global object would show up in other
    // characters.
    if (!useSupData(false))
        return;
    delete m_supData->snapshot;
    m_supData->snapshot = nullptr;
    // Flag 0x8000000 picks the winding rule; without it overlapping contours follow the odd-even
    // rule.
    const Qt::FillRule rule =
        (m_settings.showFlags() & 0x8000000) ? Qt::WindingFill : Qt::OddEvenFill;
    m_supData->snapshot = new QZAQOutlinePath(painterPaths(rule));
}

bool QZAQffCharacter::setVariation(bool on, float *coords, int index)
{
    if (on) {
        // Only the pointer is compared and stored, not the values. New numbers in the same array
        // therefore count as no change, and the array has to outlive its use here.
        const bool changed = !((m_flags & OwnVariation) && m_supData &&
                               m_supData->coords == coords && m_supData->index == index);
        if (changed && useSupData(false)) {
            m_supData->coords = coords;
            m_supData->index = index;
            m_flags |= OwnVariation;
        }
        return changed;
    }
    const bool was = m_flags & OwnVariation;
    if (was) {
        if (m_supData) {
            m_supData->coords = nullptr;
            m_supData->index = -1;
        }
        m_flags &= ~unsigned(OwnVariation);
    }
    return was;
}

void QZAQffCharacter::swapVariation()
{
    if (!(m_flags & OwnVariation) || !m_pfont || !m_supData)
        return;
    const int fid = static_cast<int>(m_fontIndex);
    // The font's present coordinates are fetched before they are replaced. They are kept only if
    // the font takes the new ones, so a refused swap leaves both sides as they were.
    float *kept = m_pfont->variationCoords(fid);
    QZAQffNode *file = m_xff.owner();
    // The file's signals stay blocked during the exchange, and the earlier blocking state is
    // restored rather than simply switched off.
    const bool blocked = file ? file->blockSignals(true) : false;
    if (m_pfont->setVariationCoords(fid, m_supData->coords))
        m_supData->coords = kept;
    if (file)
        file->blockSignals(blocked);
}

// Two successful calls in a row cancel out, whichever of the two names is used.
void QZAQffCharacter::applyVariation() { swapVariation(); }
void QZAQffCharacter::undoVariation() { swapVariation(); }
