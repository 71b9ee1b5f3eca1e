#include "gui/nodetree/views/qzaqactiongroup.h"

#include <QAction>

QZAQActionGroup::QZAQActionGroup(QObject *parent) : QActionGroup(parent) {}

void QZAQActionGroup::setDefaultAction(QAction *action, bool reset)
{
    if (!action)
        return;
    if (auto *group = qobject_cast<QZAQActionGroup *>(action->actionGroup()))
        group->m_defaultAction = reset ? nullptr : action;
}

bool QZAQActionGroup::isDefaultAction(const QAction *action)
{
    if (!action)
        return false;
    auto *group = qobject_cast<QZAQActionGroup *>(action->actionGroup());
    return group && group->m_defaultAction == action;
}

void QZAQActionGroup::watchAction(QAction *action, bool stop) const
{
    if (!action)
        return;
    if (stop)
        disconnect(action, &QAction::toggled, this, &QZAQActionGroup::ensureDefault);
    else
        connect(action, &QAction::toggled, this, &QZAQActionGroup::ensureDefault,
                Qt::UniqueConnection);
}

void QZAQActionGroup::ensureDefault()
{
    if (!m_defaultAction)
        return;
    QAction *other = nullptr;
    for (QAction *a : actions()) {
        if (a != m_defaultAction && a->isChecked()) {
            other = a;
            break;
        }
    }
    if (!other && !m_defaultAction->isChecked())
        m_defaultAction->setChecked(true);
    else if (other && m_defaultAction->isChecked())
        m_defaultAction->setChecked(false);
}
