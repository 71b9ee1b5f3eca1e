#include "gui/nodetree/views/qzaqfflabel.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include "gui/nodetree/qzaqclipboard.h"
#include "gui/nodetree/qzaqffnode.h"
#include "gui/nodetree/qzaqffpath.h"
#include "gui/nodetree/qzaqffselection.h"
#include "gui/nodetree/qzaqffxnode.h"
#include "gui/nodetree/views/qzaqffwidgetinterface.h"

QZAQffLabel::QZAQffLabel(QWidget *parent, Qt::WindowFlags flags) : QLabel(parent, flags)
{
    if (QZAQffWidgetInterface::of(parent))
        m_frameWidget = parent;
    const QZAQffWidgetInterface::Metrics &m = QZAQffWidgetInterface::metrics();
    setFixedHeight(m.labelHeight + 2 * m.verticalMargin);
    setKind(Plain);
}

QZAQffLabel::~QZAQffLabel() = default;

QZAQffWidgetInterface *QZAQffLabel::frame() const
{
    return QZAQffWidgetInterface::of(m_frameWidget.data());
}

QByteArray QZAQffLabel::framePath() const
{
    QZAQffWidgetInterface *f = frame();
    return f ? f->nodeHandle().pathString() : QByteArray();
}

void QZAQffLabel::setPath(const QByteArray &path)
{
    m_path = path;
    m_basePath = strippedPath(m_path.constData(), false);
}

void QZAQffLabel::showText(const QString &text)
{
    clear();
    setText(text);
}

// ---- Kinds ------------------------------------------------------------------------------

void QZAQffLabel::setPlainText(const QString &text)
{
    setPath(framePath());
    setKind(Plain);
    showText(text);
}

void QZAQffLabel::setColumnTitle(const char *key)
{
    setPath(framePath());
    setKind(ColumnTitle);
    if (strEqual(key, "#i#"))
        showText(QStringLiteral("#"));
    else if (strEqual(key, "#c#"))
        showText(tr("Comment"));
    else
        showText(QString::fromUtf8(key ? key : ""));
}

void QZAQffLabel::setHeaderTitle(int column)
{
    setPath(framePath());
    setKind(ColumnTitle);
    switch (column) {
    case 0:
        showText(tr("Type"));
        break;
    case 1:
        showText(tr("Name"));
        break;
    case 2:
        showText(tr("Value"));
        break;
    case 3:
        showText(tr("Comment"));
        break;
    default:
        showText(tr("void"));
        break;
    }
}

void QZAQffLabel::setItemIndex(int index)
{
    setPath(QByteArray::fromStdString((QZAQffPath(framePath().constData()) + index).str()));
    setKind(ItemIndex);
    showText(QString::number(index));
}

void QZAQffLabel::setTypeNode(QZAQffNode *node)
{
    setPath(node ? QByteArray::fromStdString(node->nodePathString().str()) : QByteArray());
    setKind(TypeName);
    showText(nodeTypeName(node));
}

void QZAQffLabel::setNameText(const char *name)
{
    setPath(QByteArray::fromStdString((QZAQffPath(framePath().constData()) + name).str()));
    setKind(Name);
    showText(QString::fromUtf8(name ? name : ""));
}

void QZAQffLabel::setStateName(const char *name)
{
    const QByteArray base = framePath();
    if (name && *name == '#')
        setPath(base + name);
    else
        setPath(QByteArray::fromStdString((QZAQffPath(base.constData()) + name).str()));
    QZAQClipboard entry;
    const QZAQffSelection selection(m_path.constData());
    QZAQffWidgetInterface *f = frame();
    bool exists = false;
    if (f) {
        QZAQffXNode moved(f->nodeHandle());
        moved.setPath(m_path);
        exists = moved.node() != nullptr;
    }
    QString state;
    if (f && ((exists && f->nodeHandle().canCut(&entry, selection)) ||
              (!exists && f->nodeHandle().canGrow(selection))))
        state = QStringLiteral("*");
    else
        state = exists ? QStringLiteral("+") : QStringLiteral("-");
    setKind(State);
    showText(state);
    setEnabled(state != QLatin1String("-"));
}

void QZAQffLabel::setDescriptionNode(QZAQffNode *node)
{
    setPath(node ? QByteArray::fromStdString(node->nodePathString().str()) : QByteArray());
    setKind(Description);
    showText(nodeDescription(node));
}

void QZAQffLabel::setInfoNode(QZAQffNode *node)
{
    setPath(node ? node->nodePath() : QByteArray());
    setKind(Information);
    showText(nodeInfo(node));
}

void QZAQffLabel::setKind(int kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    // A recycled state label may have been disabled.
    if (kind != State)
        setEnabled(true);
    updateStyle();
    updateWatch();
}

void QZAQffLabel::resetAndHide()
{
    setKind(Plain);
    hide();
}

// ---- Looks --------------------------------------------------------------------------------

void QZAQffLabel::updateStyle()
{
    const QZAQffWidgetInterface::Metrics &m = QZAQffWidgetInterface::metrics();
    setAutoFillBackground(false);
    switch (m_kind) {
    case ColumnTitle:
    case ItemIndex:
        setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
        setFont(m.labelFont);
        setAlignment(Qt::AlignCenter);
        break;
    case State:
        setFrameStyle(QFrame::NoFrame);
        setFont(m.labelFont);
        setAlignment(Qt::AlignCenter);
        break;
    case Description:
    case Information:
        setFrameStyle(QFrame::NoFrame);
        setFont(m.commentFont);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        break;
    default:
        setFrameStyle(QFrame::NoFrame);
        setFont(m.labelFont);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        break;
    }
    updateColors();
}

void QZAQffLabel::updateColors()
{
    if (m_kind == ColumnTitle || m_kind == ItemIndex)
        setPaletteColors(QColor(0x00, 0x00, 0xff), QColor(0xff, 0xff, 0xff), QColor(0x55, 0x55, 0x55),
                         QColor(0xff, 0xff, 0xff));
    else
        setPaletteColors(QColor(0xff, 0xff, 0xff), QColor(0x00, 0x00, 0x00), QColor(0xff, 0xff, 0xff),
                         QColor(0x00, 0x00, 0x00));
}

void QZAQffLabel::setPaletteColors(const QColor &activeWindow, const QColor &activeText,
                                   const QColor &inactiveWindow, const QColor &inactiveText)
{
    QPalette p = palette();
    p.setBrush(QPalette::Active, QPalette::Window, QBrush(activeWindow));
    p.setBrush(QPalette::Active, QPalette::WindowText, QBrush(activeText));
    p.setBrush(QPalette::Inactive, QPalette::Window, QBrush(inactiveWindow));
    p.setBrush(QPalette::Inactive, QPalette::WindowText, QBrush(inactiveText));
    setPalette(p);
}

int QZAQffLabel::textWidth() const
{
    return fontMetrics().horizontalAdvance(text());
}

// ---- Node and selection -----------------------------------------------------------------

QZAQffNode *QZAQffLabel::shownNode() const
{
    QZAQffWidgetInterface *f = frame();
    QZAQffNode *owner = f ? f->nodeHandle().owner() : nullptr;
    return owner ? owner->findNode(m_path.constData(), 3) : nullptr;
}

bool QZAQffLabel::isSelected() const
{
    QZAQffWidgetInterface *f = frame();
    const QZAQffSelection *selection = f ? f->selection() : nullptr;
    if (!selection)
        return false;
    if (m_kind == State && f->nodeHandle().isList()) {
        const QByteArray item = parentPath(m_path.constData(), false);
        return selection->contains(item.constData(),
                                   static_cast<unsigned>(pathIndex(m_path.constData(), 1))) ||
               selection->contains(m_path.constData(), 0xFFFFFFFFu);
    }
    if (m_kind == ColumnTitle)
        return selection->contains(m_basePath.constData(), 0xFFFFFFFFu);
    return selection->contains(m_basePath.constData(),
                               static_cast<unsigned>(pathIndex(m_path.constData(), 0)));
}

void QZAQffLabel::selectThis(bool shift, bool control, bool keep)
{
    QZAQffWidgetInterface *f = frame();
    if (!f)
        return;
    // The frame may recycle this label while it handles the click: it gets
    // a copy of the path.
    const QByteArray path = m_path;
    if (m_kind == State) {
        f->toggleSqueezeIn(path.constData(), shift);
        return;
    }
    if (m_kind == Plain)
        return;
    f->updateSelection(m_kind == ColumnTitle ? nullptr : path.constData(), shift, control, false,
                       keep);
}

// ---- Change watch -----------------------------------------------------------------------

void QZAQffLabel::updateWatch()
{
    QZAQffWidgetInterface *f = frame();
    QObject *owner = f ? f->nodeHandle().owner() : nullptr;
    if (m_watched)
        disconnect(m_watched.data(), nullptr, this, nullptr);
    if (owner)
        disconnect(owner, nullptr, this, nullptr);
    m_watched = nullptr;
    if (!owner || (m_kind != Description && m_kind != Information))
        return;
    if (owner->metaObject()->indexOfSignal("formatChanged(const char*)") < 0)
        return;
    connect(owner, SIGNAL(formatChanged(const char *)), this, SLOT(watchFormat(const char *)));
    m_watched = owner;
}

void QZAQffLabel::watchFormat(const char *)
{
    if (m_kind == Description)
        showText(nodeDescription(shownNode()));
    else if (m_kind == Information)
        showText(nodeInfo(shownNode()));
}

// ---- Events -------------------------------------------------------------------------------

void QZAQffLabel::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        if (isSelected()) {
            painter.fillRect(rect(), Qt::yellow);
        } else {
            const QPalette::ColorGroup group = !isEnabled()        ? QPalette::Disabled
                                               : isActiveWindow() ? QPalette::Active
                                                                  : QPalette::Inactive;
            painter.fillRect(rect(), palette().brush(group, QPalette::Window));
        }
    }
    QLabel::paintEvent(event);
}

void QZAQffLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        selectThis(event->modifiers() & Qt::ShiftModifier, event->modifiers() & Qt::ControlModifier,
                   false);
    event->accept();
}

void QZAQffLabel::contextMenuEvent(QContextMenuEvent *event)
{
    const QPoint position = event->globalPos();
    selectThis(event->modifiers() & Qt::ShiftModifier, event->modifiers() & Qt::ControlModifier,
               true);
    if (QZAQffWidgetInterface *f = frame())
        f->showContextMenu(position);
    event->accept();
}

void QZAQffLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    QZAQffWidgetInterface *f = frame();
    if (event->button() == Qt::LeftButton && m_kind == ColumnTitle && f &&
        !(f->editFlags() & 2))
        f->openNewFFWindow(f->nodeHandle());
    event->accept();
}
