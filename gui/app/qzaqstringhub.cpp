/*
 * Passes each string that reaches a slot straight on as a signal of one static object, storing
 * nothing.
 */
#include "gui/app/qzaqstringhub.h"

namespace {
QZAQStringHub theStringHub;
}

QZAQStringHub::QZAQStringHub(QObject *parent) : QObject(parent) {}

QZAQStringHub::~QZAQStringHub() = default;

QZAQStringHub &QZAQStringHub::instance()
{
    return theStringHub;
}

void QZAQStringHub::sendString(QString s)
{
    emit string(s);
}

void QZAQStringHub::sendKeyedString(QString k, QString s)
{
    emit keyedString(k, s);
}
