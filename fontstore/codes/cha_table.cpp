#include "fontstore/codes/cha_table.h"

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
