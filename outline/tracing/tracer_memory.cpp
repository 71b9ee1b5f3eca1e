// The raster tracer's work memory and its parameters.
#include "outline/tracing/tracer_memory.h"

#include "outline/geometry/geometry.h"

#include <cstdlib>

namespace {

TracerState g_tracer;

int fail(int step, int status)
{
    error_push(step, "getVfMem", 0, 0, status, 0, 0, "");
    return status;
}

} // namespace

TracerState& tracer_state()
{
    return g_tracer;
}

void tracer_state_reset()
{
    ve_free();
    g_tracer = TracerState{};
}

int getVfMem(int step_capacity, int contour_capacity)
{
    ve_free();
    if (step_capacity <= 0 || contour_capacity <= 0)
        return fail(1, VFMEM_BAD_SIZE);
    auto* mem = static_cast<VfMem*>(plain_calloc(1, sizeof(VfMem)));
    if (!mem)
        return fail(1, VFMEM_NO_MEMORY);
    g_tracer.mem = mem;
    mem->params = static_cast<float*>(alloc_array(8, sizeof(float)));
    if (!mem->params)
        return fail(2, VFMEM_NO_MEMORY);
    mem->contours = static_cast<VfContour*>(alloc_array(contour_capacity, sizeof(VfContour)));
    if (!mem->contours)
        return fail(3, VFMEM_NO_MEMORY);
    mem->contour_capacity = contour_capacity;
    mem->dx = static_cast<int16_t*>(alloc_array(step_capacity, sizeof(int16_t)));
    if (!mem->dx)
        return fail(4, VFMEM_NO_MEMORY);
    mem->dy = static_cast<int16_t*>(alloc_array(step_capacity, sizeof(int16_t)));
    if (!mem->dy)
        return fail(5, VFMEM_NO_MEMORY);
    mem->step_capacity = step_capacity;
    return 0;
}

void ve_free()
{
    VfMem* mem = g_tracer.mem;
    if (!mem)
        return;
    std::free(mem->params);
    std::free(mem->contours);
    std::free(mem->dx);
    std::free(mem->dy);
    std::free(mem);
    g_tracer.mem = nullptr;
}

int vfmem_copy_params()
{
    VfMem* mem = g_tracer.mem;
    if (!mem || !mem->params)
        return 0;
    const ScInput& s = g_tracer.scan;
    const float box[8] = {4.f * s.advance, 4.f * s.lsb, 4.f * s.width, 4.f * s.rsb,
                          s.xmin,          s.xmax,      s.ymin,        s.ymax};
    for (int k = 0; k < 8; ++k)
        mem->params[k] = box[k];
    return 0;
}

int ve_conversion_mode(const QZAQffFuncCharTraceParameter* p)
{
    TraceParams& t = g_tracer.params;
    t.curve_flag = 1;
    if (!p)
        return 0;
    if (p->modus == 2) {
        t.tolerance = 4.0 * p->tol;
        t.smoothing = 4.0 * p->smo;
        t.slide = 4.0 * p->sli;
        t.corner_angle = p->cor * 0.017453293 - 1e-5;
        if (t.tolerance < 1e-7)
            t.curve_flag = 0;
    } else if (p->modus == 3) {
        t.curve_flag = 0;
    }
    return 0;
}
