// The entries of the interpolation engine: not built yet, they report that
// nothing was prepared or analysed.
#include "outline/interpolation/interpolation_engine.h"

#include "outline/interpolation/inpol_status.h"

// Answers every preparation or analysis request with the same nonzero word, kInpolNotPrepared, and
// leaves the outlines, headers and point counts as they came. The preparation entries write it
// straight to their last argument; the analysis entries go through no_analysis, which also returns
// a null record. That last pointer is the only argument used, and it is written without a null
// test, so callers must pass a valid one. Callers have to check the word before they go on to
// blend.
void be_interpol_prepare(const char*, const char*, const int32_t*, const int32_t*, int16_t*,
                         const int32_t*, int16_t*, float*, float*, const int32_t*, int16_t*,
                         const int32_t*, int16_t*, float*, float*, const int32_t*, int32_t*,
                         int32_t*, const float*, const int16_t*, const int16_t*, const int16_t*,
                         const float*, const int16_t*, const int16_t*, const int16_t*,
                         const int16_t*, const float*, const int32_t*, int32_t* error)
{
    *error = kInpolNotPrepared;
}

// The parameter types agree one by one with be_interpol_prepare, so one function pointer type fits
// both; a change to either list should be made in both.
void interpol_prepare_qq(const char*, const char*, const int32_t*, const int32_t*, int16_t*,
                         const int32_t*, int16_t*, float*, float*, const int32_t*, int16_t*,
                         const int32_t*, int16_t*, float*, float*, const int32_t*, int32_t*,
                         int32_t*, const float*, const int16_t*, const int16_t*, const int16_t*,
                         const float*, const int16_t*, const int16_t*, const int16_t*,
                         const int16_t*, const float*, const int32_t*, int32_t* error)
{
    *error = kInpolNotPrepared;
}

// Unlike its twins this entry takes no separate point counts: each character brings a float header
// ahead of its contour header, and the count travels in there.
void interpol_prepare_vdx(const char*, const char*, const int32_t*, const int32_t*, float*,
                          int16_t*, const int32_t*, int16_t*, float*, float*, const int32_t*,
                          float*, int16_t*, const int32_t*, int16_t*, float*, float*,
                          const int32_t*, float* const*, const int16_t*, const int16_t*,
                          const int16_t*, const int16_t*, const int16_t*, const int16_t*,
                          const int16_t*, const float*, const int32_t*, int32_t* status)
{
    // The outlines stay as they are: header value 7 keeps each point count.
    *status = kInpolNotPrepared;
}

namespace {

// Shared by the three analysis entries, so the null record and the nonzero word cannot drift
// apart. A caller that gets null has nothing to release.
inpol_status* no_analysis(int32_t* status_out)
{
    *status_out = kInpolNotPrepared;
    return nullptr;
}

} // namespace

// The point counts are const here, whereas the preparation entries for cubic and quadratic
// outlines may change them.
inpol_status* be_inpol_status(const char*, const char*, const int32_t*, const int32_t*,
                              int16_t*, const int32_t*, int16_t*, float*, float*,
                              const int32_t*, int16_t*, const int32_t*, int16_t*, float*, float*,
                              const int32_t*, const int32_t*, const int32_t*, const int16_t*,
                              const int16_t*, const int16_t*, const float*, const int16_t*,
                              const int16_t*, const int16_t*, const int32_t*, const int32_t*,
                              int32_t* status_out)
{
    // The word is set whatever it held on entry, so a caller need not clear it first.
    return no_analysis(status_out);
}

// Takes the same parameter types in the same order as the cubic entry, so a caller can choose
// between them by outline form alone.
inpol_status* qq_inpol_status(const char*, const char*, const int32_t*, const int32_t*,
                              int16_t*, const int32_t*, int16_t*, float*, float*,
                              const int32_t*, int16_t*, const int32_t*, int16_t*, float*, float*,
                              const int32_t*, const int32_t*, const int32_t*, const int16_t*,
                              const int16_t*, const int16_t*, const float*, const int16_t*,
                              const int16_t*, const int16_t*, const int32_t*, const int32_t*,
                              int32_t* status_out)
{
    return no_analysis(status_out);
}

// Here the digitised form does share the list of the other two: it gets its point counts as
// arguments and no float headers, in contrast to interpol_prepare_vdx.
inpol_status* vdx_inpol_status(const char*, const char*, const int32_t*, const int32_t*,
                               int16_t*, const int32_t*, int16_t*, float*, float*,
                               const int32_t*, int16_t*, const int32_t*, int16_t*, float*,
                               float*, const int32_t*, const int32_t*, const int32_t*,
                               const int16_t*, const int16_t*, const int16_t*, const float*,
                               const int16_t*, const int16_t*, const int16_t*, const int32_t*,
                               const int32_t*, int32_t* status_out)
{
    return no_analysis(status_out);
}
