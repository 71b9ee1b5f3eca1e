#include "gui/nodetree/views/qzaqffmediator.h"

QZAQffMediator::QZAQffMediator(QObject *parent) : QObject(parent)
{
    connect(&m_handle, qOverload<const char *>(&QZAQffXNode::formatChanged), this,
            &QZAQffMediator::watchFormat);
}

QZAQffMediator::~QZAQffMediator() = default;

void QZAQffMediator::attachWidget(QWidget *widget)
{
    setWidget(widget);
    updateWidget();
}

void QZAQffMediator::attachNode(const QZAQffXNode &handle)
{
    setNodeHandle(handle);
    updateWidget();
}

void QZAQffMediator::setDirectChange(bool direct)
{
    if (direct)
        m_flags &= ~4u;
    else
        m_flags |= 4u;
}

void QZAQffMediator::setNodeHandle(const QZAQffXNode &handle)
{
    m_handle = handle;
}

bool QZAQffMediator::setFlagBit(unsigned bit, bool on)
{
    const unsigned before = m_flags;
    if (on)
        m_flags |= bit;
    else
        m_flags &= ~bit;
    return m_flags != before;
}

bool QZAQffMediator::setFlag1(bool on)
{
    return setFlagBit(1u, on);
}

bool QZAQffMediator::setFlag2(bool on)
{
    return setFlagBit(2u, on);
}

void QZAQffMediator::changeFormat() {}
