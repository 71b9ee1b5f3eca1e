#pragma once
// The base of the mediators that bind one editor widget to one node value:
// a mediator shows the node's value in its widget, writes the user's input
// back into the node and refreshes the widget when the node's file reports a
// change at the node's path.
//
// Protocol: the widget makes its mediator and attaches itself once
// (attachWidget); each time it is given another node it attaches a handle on
// it (attachNode). The embedded handle follows the node's file and passes
// its change reports to watchFormat, where a subclass refreshes the widget
// only for its own path. An input of the widget reaches changeFormat, which
// writes through the handle; in request mode a subclass asks instead of
// writing. A mediator without a node has a null handle and hears nothing.

#include <QObject>

#include "gui/nodetree/qzaqff.h"
#include "gui/nodetree/qzaqffxnode.h"

class QWidget;

class QZAQffMediator : public QObject, public QZAQff {
    Q_OBJECT
public:
    explicit QZAQffMediator(QObject *parent = nullptr);
    ~QZAQffMediator() override;

    QZAQffXNode &nodeHandle() { return m_handle; }
    unsigned flags() const { return m_flags; }
    // Whether a write goes into the node (true) or is only requested.
    bool isDirectChange() const { return !(m_flags & 4u); }

    // setWidget, then updateWidget.
    void attachWidget(QWidget *widget);
    // setNodeHandle, then updateWidget.
    void attachNode(const QZAQffXNode &handle);
    // true: changes are written; false: they are only requested.
    void setDirectChange(bool direct);

    // Take the widget and connect its input signals to the mediator.
    virtual void setWidget(QWidget *widget) = 0;
    // Show the node's current value in the widget.
    virtual void updateWidget() = 0;
    // The handle takes the owner and path of the given one.
    virtual void setNodeHandle(const QZAQffXNode &handle);
    // State bits for the subclasses: bit value 1 (input not yet written) and
    // bit value 2 (a proposed value waits); true when the bit changed.
    virtual bool setFlag1(bool on);
    virtual bool setFlag2(bool on);

public slots:
    // The file reported a change at the path.
    virtual void watchFormat(const char *path) = 0;
    // Writes the widget's state into the node; nothing in the base.
    virtual void changeFormat();

private:
    bool setFlagBit(unsigned bit, bool on);

    QZAQffXNode m_handle;
    unsigned m_flags = 0;
};
