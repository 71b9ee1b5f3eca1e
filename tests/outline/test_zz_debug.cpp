/*
 * Prints what the overlap engine does with small shapes, for reading by eye: neither test asserts
 * anything, and each returns at once unless its environment variable is set. With ZZ naming a
 * shape, a contour set goes stage by stage from boxes and nesting through intersections and
 * linking to the traced outline. With ZD holding rectangles, flat point arrays go through
 * hl_driver in a single call. ZM sets the mode for both, 3 by default.
 */
#include <gtest/gtest.h>
#include "hl_test_shapes.h"
#include "outline/overlap_engine.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
using namespace tov;
static void dump(void (*fill)(HlContourSet &, int &), int mode) {
    auto cs = std::make_unique<HlContourSet>();
    int e1 = 0;
    fill(*cs, e1);
    cs->set_end[0] = e1; cs->set_end[1] = cs->contour_count; cs->mode_word = 0;
    contour_set_boxes(*cs); hl_contour_areas(*cs);
    int st = 0; contour_set_nesting(*cs, st); printf("nest %d\n", st);
    // A non-zero status here or from the nesting is printed and the run goes on; the final walk
    // alone depends on a status, that of the linking.
    hl_find_intersections(*cs, 1, mode, st); printf("find %d entries %d\n", st, cs->entry_count);
    for (int e = 0; e < cs->entry_count; ++e)
        printf(" e%d kind %d id %d | s1 c%d seg%d pos %.3f code %d (%.2f,%.2f) | s2 c%d seg%d pos %.3f code %d (%.2f,%.2f)\n", e+1, cs->entry_kind[e], cs->entry_id[e],
               cs->entry[0][e].contour, cs->entry[0][e].segment, cs->entry[0][e].pos, cs->entry[0][e].code, cs->entry[0][e].x, cs->entry[0][e].y,
               cs->entry[1][e].contour, cs->entry[1][e].segment, cs->entry[1][e].pos, cs->entry[1][e].code, cs->entry[1][e].x, cs->entry[1][e].y);
    auto cb = std::make_unique<HlCombination>();
    contour_set_link_intersections(*cs, *cb, mode, st);
    printf("link %d traced %d whole %zu\n", st, cb->traced_count(), cb->whole.size());
    const HlEventTables &t = cb->tables;
    // Sides, positions and entry numbers count from 1 in these tables, matching the e + 1 printed
    // above, while state and partner are indexed from 0.
    for (int s = 1; s <= 2; ++s) {
        printf(" side %d order:", s);
        for (int P = 1; P <= t.count; ++P) { int e = t.order(s, P); printf(" e%d(k%d c%d ev%d)", e, t.kind(s, e), t.cls(s, e), t.event(s, e)); }
        printf("\n");
    }
    for (int c = 1; c <= cs->contour_count; ++c) printf(" contour %d state %d partner %d\n", c, t.state[c-1], t.partner[c-1]);
    for (size_t i = 0; i < cb->trace.events.size(); ++i) printf(" trace %d\n", cb->trace.events[i]);
    for (int w : cb->whole) printf(" whole %d\n", w);
    std::vector<int16_t> l(10000); std::vector<float> x(10000), y(10000); int n = 0;
    if (st == 0) { hl_trace_result(*cs, *cb, 10000, n, l.data(), x.data(), y.data(), st); printf("walk %d n %d\n", st, n);
      for (int i = 0; i < n; ++i) printf("  %d %g %g\n", l[i], x[i], y[i]); }
}
static void same(HlContourSet &s, int &e) { hltest::add_rect(s, 0, 0, 100, 100); e = 1; hltest::add_rect(s, 0, 0, 100, 100); }
static void touch(HlContourSet &s, int &e) { hltest::add_rect(s, 0, 0, 100, 50); e = 1; hltest::add_rect(s, 0, 50, 100, 100); }
static void sq(HlContourSet &s, int &e) { hltest::add_rect(s, 0, 0, 100, 100); e = 1; hltest::add_rect(s, 50, 50, 150, 150); }
TEST(ZZ, Dump) {
    const char *w = getenv("ZZ"); int m = getenv("ZM") ? atoi(getenv("ZM")) : 3;
    if (!w) return;
    if (!strcmp(w, "same")) dump(same, m);
    if (!strcmp(w, "touch")) dump(touch, m);
    if (!strcmp(w, "sq")) dump(sq, m);
}
#include "outline/overlap_merge.h"
#include <sstream>
TEST(ZZ, Driver) {
    const char *w = getenv("ZD");
    if (!w) return;
    // "x0 y0 x1 y1;..." rectangles
    std::vector<int16_t> l; std::vector<float> x, y;
    std::stringstream ss(w); float a, b, c, d; char sep;
    // The character after each four numbers is read and dropped, so any separator will do. After
    // the last rectangle that read fails, which ends the loop.
    while (ss >> a >> b >> c >> d) {
        float px[5] = {a, c, c, a, a}, py[5] = {b, b, d, d, b};
        for (int i = 0; i < 5; ++i) { l.push_back(i == 0 ? 12 : 13); x.push_back(px[i]); y.push_back(py[i]); }
        ss >> sep;
    }
    l.resize(10000); x.resize(10000); y.resize(10000);
    std::vector<float> s(1000); float header[17] = {}; header[7] = 0;
    // The resize filled the tail with label 0, which ends the count: two rectangles of five points
    // each give 10. The driver gets the count in header[7], and the printout reads it back from
    // there.
    for (int i = 0; i < 10000 && l[i]; ++i) header[7] = i + 1;
    int step = 1, sub = 1, mode = getenv("ZM") ? atoi(getenv("ZM")) : 3, status = 0;
    hl_driver(&step, &sub, &mode, l.data(), x.data(), y.data(), s.data(), s.data(), s.data(), header, &status);
    printf("status %d n %g\n", status, header[7]);
    for (int i = 0; i < header[7]; ++i) printf("  %d %g %g\n", l[i], x[i], y[i]);
}
