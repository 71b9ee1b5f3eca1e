#pragma once
// A process-wide relay that re-emits strings, so that windows which do not
// know each other can exchange texts (sample texts of the text displays).

#include <QObject>
#include <QString>

class QZAQStringHub : public QObject {
    Q_OBJECT
public:
    explicit QZAQStringHub(QObject *parent = nullptr);
    ~QZAQStringHub() override;

    // The one relay of the process.
    static QZAQStringHub &instance();

signals:
    void string(QString s);
    void keyedString(QString k, QString s);

public slots:
    void sendString(QString s);
    void sendKeyedString(QString k, QString s);
};
