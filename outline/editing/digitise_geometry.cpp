// Geometry of the interactive digitising.
#include "outline/editing/digitise_geometry.h"

#include "outline/geometry/geometry.h"

// Projects a dragged point onto the continuation of a line and gives zero-length end handles of a
// cubic section a length along its tangents.
void dig_constrain_to_ray(float ax, float ay, float bx, float by, float* px, float* py)
{
    float d, ux, uy, fx, fy;
    int position;
    project_point_on_segment(*px, *py, ax, ay, bx, by, &d, &ux, &uy, &fx, &fy, &position);
    if (position == 2) {
        *px = fx;
        *py = fy;
    } else {
        *px = bx;
        *py = by;
    }
}

void be_open_collapsed_handles(float* x, float* y, float h)
{
    float leg1, leg2, ss, sc, sa, es, ec, ea;
    // Both legs are measured before either handle is written, so opening the first cannot affect
    // the test of the second.
    bezier_legs(x, y, &leg1, &leg2, &ss, &sc, &sa, &es, &ec, &ea);
    if (leg1 == 0.0f) {
        x[1] = x[0] + h * sc;
        y[1] = y[0] + h * ss;
    }
    if (leg2 == 0.0f) {
        x[2] = x[3] - h * ec;
        y[2] = y[3] - h * es;
    }
}
