#pragma once
// A ring of entries of a fixed capacity. Entries 0..last are in use; a push
// takes a fresh entry while the ring is not full and then reuses the oldest
// one. Derived classes hear about changes through the two hooks.

#include <cstdint>
#include <vector>

template <typename T>
class zaqring {
public:
    zaqring() { reset(); }
    virtual ~zaqring() = default;

    // One empty entry, current and last at 0.
    void reset()
    {
        m_entries.assign(1, T());
        m_current = 0;
        m_head = 0;
        m_last = 0;
    }

    // Capacity n (at least 1); entries beyond it are dropped.
    void setCapacity(uint64_t n)
    {
        if (n < 1)
            n = 1;
        if (m_last >= n)
            setLastIndex(n - 1);
        m_entries.resize(static_cast<size_t>(n));
    }

    void setLastIndex(uint64_t n)
    {
        if (n == m_last || n >= capacity())
            return;
        if (n < m_last)
            for (uint64_t i = n + 1; i <= m_last; ++i)
                m_entries[static_cast<size_t>(i)] = T();
        if (n < m_current)
            setCurrent(n);
        m_last = n;
        stackChanged(n);
    }

    // Takes a fresh entry (or the oldest one when the ring is full), makes it
    // current and returns it.
    T *push()
    {
        if (m_last + 1 < capacity()) {
            setLastIndex(m_last + 1);
            m_head = m_last;
        } else {
            m_head = (m_head >= m_last) ? 0 : m_head + 1;
        }
        setCurrent(m_head);
        return &current();
    }

    void setCurrent(uint64_t i)
    {
        if (i == m_current || i > m_last)
            return;
        m_current = i;
        currentChanged(i);
    }

    void removeAt(uint64_t i)
    {
        if (i > m_last)
            return;
        for (uint64_t k = i; k < m_last; ++k)
            m_entries[static_cast<size_t>(k)] = m_entries[static_cast<size_t>(k + 1)];
        if (i <= m_current && m_current < m_last)
            currentChanged(m_current);
        if (m_last > 0)
            setLastIndex(m_last - 1);
        else
            m_entries[0] = T();
    }

    void removeCurrent() { removeAt(m_current); }

    // Entry i; beyond the capacity a neutral (empty) entry.
    T &entry(uint64_t i)
    {
        if (i >= capacity()) {
            m_neutral = T();
            return m_neutral;
        }
        return m_entries[static_cast<size_t>(i)];
    }
    const T &entryAt(uint64_t i) const
    {
        static const T neutral{};
        return i < capacity() ? m_entries[static_cast<size_t>(i)] : neutral;
    }
    T &current() { return m_entries[static_cast<size_t>(m_current)]; }
    const T &currentEntry() const { return m_entries[static_cast<size_t>(m_current)]; }
    uint64_t currentIndex() const { return m_current; }
    uint64_t lastIndex() const { return m_last; }
    uint64_t capacity() const { return m_entries.size(); }

protected:
    // The current entry changed: another index became current, or the
    // contents at the current index changed.
    virtual void currentChanged(uint64_t index) { (void)index; }
    // Entries were added or removed.
    virtual void stackChanged(uint64_t lastIndex) { (void)lastIndex; }

private:
    std::vector<T> m_entries;
    uint64_t m_current = 0;
    uint64_t m_head = 0;
    uint64_t m_last = 0;
    T m_neutral;
};
