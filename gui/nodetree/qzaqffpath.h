#pragma once
// A node path as a value: one string, joined with "/" and a name, or given
// the item index of its last component.

#include <string>

class QZAQffPath {
public:
    QZAQffPath() = default;
    QZAQffPath(const char *text) : m_text(text ? text : "") {}  // NOLINT: implicit on purpose
    QZAQffPath(const std::string &text) : m_text(text) {}       // NOLINT
    QZAQffPath(const QZAQffPath &) = default;
    QZAQffPath(QZAQffPath &&) noexcept = default;
    QZAQffPath &operator=(const QZAQffPath &) = default;
    QZAQffPath &operator=(QZAQffPath &&) noexcept = default;
    QZAQffPath &operator=(const char *text)
    {
        m_text = text ? text : "";
        return *this;
    }

    const char *c_str() const { return m_text.c_str(); }
    const std::string &str() const { return m_text; }
    std::string &str() { return m_text; }
    bool empty() const { return m_text.empty(); }
    size_t size() const { return m_text.size(); }

    // This path, "/" and the name; an unchanged copy for a null or empty name.
    QZAQffPath operator+(const char *name) const;
    QZAQffPath operator+(const QZAQffPath &other) const { return *this + other.c_str(); }
    // This path with the item index of its last component set to index.
    QZAQffPath operator+(int index) const;

    bool operator==(const QZAQffPath &other) const { return m_text == other.m_text; }
    bool operator!=(const QZAQffPath &other) const { return m_text != other.m_text; }
    bool operator<(const QZAQffPath &other) const { return m_text < other.m_text; }

private:
    std::string m_text;
};
