#pragma once
// Shared helpers of the GUI tests.

#include <QString>
#include <QStringList>
#include <cstdio>
#include <memory>

#include "gui/app/qzaqapplication.h"

// Arguments for an application object; Qt keeps references to them.
struct TestArgs {
    int argc = 1;
    char name[16] = "test_gui";
    char *argv[2] = {name, nullptr};
};

// A temporary FILE* that collects what a stream sink writes.
class CapturedStream {
public:
    CapturedStream() : m_file(std::tmpfile()) {}
    ~CapturedStream()
    {
        if (m_file)
            std::fclose(m_file);
    }
    FILE *file() const { return m_file; }
    QString text() const
    {
        std::fflush(m_file);
        const long end = std::ftell(m_file);
        std::string bytes(static_cast<size_t>(end), '\0');
        std::rewind(m_file);
        const size_t n = std::fread(&bytes[0], 1, bytes.size(), m_file);
        std::fseek(m_file, 0, SEEK_END);
        return QString::fromLocal8Bit(bytes.data(), static_cast<int>(n));
    }
    QStringList lines() const { return text().split(QLatin1Char('\n')); }

private:
    FILE *m_file;
};
