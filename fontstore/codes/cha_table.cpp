#include "fontstore/codes/cha_table.h"

#include <cstring>

char* text_read_line(char* buffer, int n, std::FILE* file)
{
    if (!buffer || n < 2 || !file)
        return nullptr;
    int len = 0;
    for (;;) {
        if (len >= n - 1) {
            buffer[len] = '\0';
            return buffer;
        }
        int c = std::fgetc(file);
        if (c == EOF) {
            if (len == 0)
                return nullptr;
            buffer[len] = '\0';
            return buffer;
        }
        if (c == '\n' || c == '\r') {
            buffer[len++] = '\n';
            buffer[len] = '\0';
            if (c == '\r') {
                int d = std::fgetc(file);
                if (d != '\n' && d != EOF && std::ungetc(d, file) == EOF)
                    return nullptr;
            }
            return buffer;
        }
        buffer[len++] = static_cast<char>(c);
    }
}

void cha_table_init(ChaTable* table)
{
    if (!table)
        return;
    table->pchName = nullptr;
    table->file = nullptr;
    table->sNoOfKeys = 0;
    table->lNoOfEntries = 0;
    table->pChaColomn = nullptr;
}

int16_t cha_table_keys(const ChaTable* table)
{
    return table ? table->sNoOfKeys : 0;
}

int32_t cha_table_key_type_at(const ChaTable* table, int16_t column)
{
    if (!table || !table->pChaColomn || column < 0 || column >= table->sNoOfKeys)
        return -1;
    return table->pChaColomn[column].keyType;
}

int32_t cha_table_key_type(const ChaTable* table, const char* name)
{
    if (!table || !name)
        return -1;
    if (std::strcmp(name, "INDEX") == 0)
        return 0;
    if (!table->pChaColomn)
        return -1;
    for (int16_t i = 0; i < table->sNoOfKeys; ++i) {
        const ChaColomn& c = table->pChaColomn[i];
        if (c.name && std::strcmp(c.name, name) == 0)
            return c.keyType;
    }
    return -1;
}
