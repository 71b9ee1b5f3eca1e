// Reads header words of a font file through the font store, for the tests of
// the export.
#include "fontstore/fontstore.h"

#include <cstring>
#include <string>
#include <vector>

std::vector<int> fontHeaderWords(const std::string &path, const std::vector<int> &words)
{
    std::vector<int> values;
    if (path.size() > static_cast<size_t>(kSeqMaxPath))
        return values;
    char field[kSeqPathField];
    std::memset(field, ' ', sizeof field);
    std::memcpy(field, path.data(), path.size());
    std::vector<int16_t> image(100000, 0);
    int32_t fn = 4, unit = 94, size = 100000, status = 0;
    char kind = 's';
    rws(&fn, &unit, field, image.data(), &size, &kind, &status, kSeqPathField);
    if (status == 0)
        for (int w : words)
            values.push_back(image[static_cast<size_t>(w)]);
    fn = 5;
    rws(&fn, &unit, field, image.data(), &size, &kind, &status, kSeqPathField);
    return values;
}
