#pragma once
// Tool actions in a group with a default action: the default action is
// checked exactly while no other action of the group is checked, so switching
// off the last tool brings the default tool back.

#include <QActionGroup>

class QZAQActionGroup : public QActionGroup {
    Q_OBJECT
public:
    explicit QZAQActionGroup(QObject *parent);

    QAction *defaultAction() const { return m_defaultAction; }

    // The group of action (when it is a QZAQActionGroup) takes action as its
    // default action, or none when reset is true. Nothing for other actions.
    static void setDefaultAction(QAction *action, bool reset);
    // Whether action is the default action of its QZAQActionGroup.
    static bool isDefaultAction(const QAction *action);

    // Follows (stop false) or stops following (stop true) the checked state
    // of action. Whoever adds an action to the group follows it.
    void watchAction(QAction *action, bool stop) const;

public slots:
    void ensureDefault();

private:
    QAction *m_defaultAction = nullptr;
};
