// The conversion entry of a character record and its parameter record.
#include "fontstore/charops/charops.h"

#include "fontstore/charops/charops_internal.h"
#include "fontstore/rws_char.h"

#include <cmath>

using namespace charops_detail;

namespace {

const ocp_param& defaults_or(const ocp_param* params, ocp_param* local)
{
    if (params)
        return *params;
    ocp_param_init(local);
    return *local;
}

int own_body(const RwsChar* ch) { return ch->body > 0 ? ch->body : 0; }

} // namespace

ocp_param* ocp_param_init(ocp_param* p)
{
    if (p) {
        p->flags = 0;
        p->tdo = 1.0f;
        p->tex = 30.0f;
        p->tol = 15.0f;
    }
    return p;
}

ocp_param* ocp_param_with_tol(float tol, ocp_param* p)
{
    if (ocp_param_init(p))
        p->tol = tol;
    return p;
}

ocp_param* ocp_param_set(float tdo, float tex, float tol, ocp_param* p)
{
    if (ocp_param_init(p)) {
        p->tdo = tdo;
        p->tex = tex;
        p->tol = tol;
    }
    return p;
}

int ocp_param_differs(const ocp_param* a, const ocp_param* b)
{
    if (!a || !b)
        return 1;
    const bool same = a->flags == b->flags && a->tdo == b->tdo && a->tex == b->tex &&
                      a->tol == b->tol;
    return same ? 0 : 1;
}

int rwb_rescale_body(RwsChar* ch, int body, const ocp_param* params)
{
    (void)params;
    if (!ch)
        return RWS_NO_CHAR;
    ch->status = 0;
    const int old = ch->body > 0 ? ch->body : body;
    if (old == body)
        return 0;
    if (old != 0 && body != 0) {
        const float f = static_cast<float>(body) / static_cast<float>(old);
        const int st = rws_char_set_metrics(ch, ch->number, ch->advance * f, ch->lsb * f,
                                            ch->vadvance * f, ch->tsb * f);
        if (st != 0)
            return st;
        rwb_transform(ch, 1, f, 0.0f, 0.0f, f, 0.0f, 0.0f);
    }
    if (body != 0)
        rws_char_set_body(ch, body);
    return ch->status = 0;
}

int rwb_conv_be_be(RwsChar* ch, int body, const ocp_param* params)
{
    return rwb_rescale_body(ch, body, params);
}

int rwb_conv_be_vdx(RwsChar* ch, int body, const ocp_param* params)
{
    if (!ch)
        return RWS_NO_CHAR;
    const int st = rwb_be_to_vdx(ch, own_body(ch));
    return st != 0 ? st : rwb_rescale_body(ch, body, params);
}

int rwb_conv_be_qq(RwsChar* ch, int body, const ocp_param* params)
{
    if (!ch)
        return RWS_NO_CHAR;
    ocp_param local;
    const ocp_param& p = defaults_or(params, &local);
    const int st = rwb_be_to_qq(ch, p.flags, p.tdo, p.tex, p.tol);
    return st != 0 ? st : rwb_rescale_body(ch, body, params);
}

int rwb_conv_vdx_be(RwsChar* ch, int body, const ocp_param* params)
{
    if (!ch)
        return RWS_NO_CHAR;
    ocp_param local;
    const ocp_param& p = defaults_or(params, &local);
    const int st = rwb_vdx_to_be(ch, p.flags, p.tdo, p.tex, p.tol);
    return st != 0 ? st : rwb_rescale_body(ch, body, params);
}

int rwb_conv_vdx_vdx(RwsChar* ch, int body, const ocp_param* params)
{
    return rwb_rescale_body(ch, body, params);
}

int rwb_conv_vdx_qq(RwsChar* ch, int body, const ocp_param* params)
{
    if (!ch)
        return RWS_NO_CHAR;
    ocp_param local;
    const ocp_param& p = defaults_or(params, &local);
    const int st = rwb_vdx_to_qq(ch, own_body(ch), p.flags, p.tdo, p.tex, p.tol);
    return st != 0 ? st : rwb_rescale_body(ch, body, params);
}

int rwb_conv_qq_be(RwsChar* ch, int body, const ocp_param* params)
{
    if (!ch)
        return RWS_NO_CHAR;
    const int st = rwb_qq_to_be(ch, own_body(ch));
    return st != 0 ? st : rwb_rescale_body(ch, body, params);
}

int rwb_conv_qq_vdx(RwsChar* ch, int body, const ocp_param* params)
{
    if (!ch)
        return RWS_NO_CHAR;
    const int st = rwb_conv_qq_be(ch, own_body(ch), params);
    return st != 0 ? st : rwb_conv_be_vdx(ch, body, params);
}

int rwb_conv_qq_qq(RwsChar* ch, int body, const ocp_param* params)
{
    return rwb_rescale_body(ch, body, params);
}

int rwb_convert(RwsChar* ch, int body, int format, int scan_type, const ocp_param* params)
{
    if (!ch)
        return RWS_NO_CHAR;
    ch->status = 0;
    ocp_param local;
    const ocp_param* p = params ? params : ocp_param_init(&local);
    const int f = rws_char_outline_format(ch);
    using Member = int (*)(RwsChar*, int, const ocp_param*);
    Member member = nullptr;
    if (f == RWS_FORMAT_CUBIC && format == RWS_FORMAT_CUBIC)
        member = rwb_conv_be_be;
    else if (f == RWS_FORMAT_CUBIC && format == RWS_FORMAT_DIGITISED)
        member = rwb_conv_be_vdx;
    else if (f == RWS_FORMAT_CUBIC && format == RWS_FORMAT_QUADRATIC)
        member = rwb_conv_be_qq;
    else if (f == RWS_FORMAT_DIGITISED && format == RWS_FORMAT_CUBIC)
        member = rwb_conv_vdx_be;
    else if (f == RWS_FORMAT_DIGITISED && format == RWS_FORMAT_DIGITISED)
        member = rwb_conv_vdx_vdx;
    else if (f == RWS_FORMAT_DIGITISED && format == RWS_FORMAT_QUADRATIC)
        member = rwb_conv_vdx_qq;
    else if (f == RWS_FORMAT_QUADRATIC && format == RWS_FORMAT_CUBIC)
        member = rwb_conv_qq_be;
    else if (f == RWS_FORMAT_QUADRATIC && format == RWS_FORMAT_DIGITISED)
        member = rwb_conv_qq_vdx;
    else if (f == RWS_FORMAT_QUADRATIC && format == RWS_FORMAT_QUADRATIC)
        member = rwb_conv_qq_qq;
    if (!member) {
        if (f == RWS_FORMAT_SCAN && format == RWS_FORMAT_SCAN && body == own_body(ch) &&
            scan_type == rws_char_scan_type(ch))
            return ch->status = 0;
        return ch->status = 112;
    }
    if (!record_is_finite(ch))
        return ch->status = kNotFinite;
    RecordBackup backup(ch);
    if (backup.status() != 0)
        return ch->status = backup.status();
    const int st = member(ch, body, p);
    if (st != 0)
        return backup.restore(ch, st);
    if (format != f)
        rws_char_set_instr(ch, nullptr);
    return ch->status = 0;
}

int rwb_round_to_grid(RwsChar* ch, int grid)
{
    if (!ch || grid == 0 || !ch->x || !ch->y || rws_char_outline_format(ch) == RWS_FORMAT_SCAN)
        return 0;
    const float c = static_cast<float>(grid) / static_cast<float>(rws_char_body(ch, 15000));
    auto snap = [c](float v) {
        const double s = static_cast<double>(v) * c;
        const double r = s >= 0.0 ? std::trunc(s + 0.5) : std::trunc(s - 0.5);
        return static_cast<float>(r / c);
    };
    const int n = ch->npoints < ch->points_cap ? ch->npoints : ch->points_cap;
    for (int i = 0; i < n; ++i) {
        ch->x[i] = snap(ch->x[i]);
        ch->y[i] = snap(ch->y[i]);
    }
    return 0;
}

namespace {

int grid_after(RwsChar* ch, int grid, int status)
{
    if (status != 0)
        return status;
    rwb_round_to_grid(ch, grid);
    return 0;
}

} // namespace

int rwb_grid_vdx_vdx(RwsChar* ch, int grid, const ocp_param*) { return grid_after(ch, grid, 0); }

int rwb_grid_vdx_be(RwsChar* ch, int grid, const ocp_param* params)
{
    ocp_param local;
    const ocp_param& p = defaults_or(params, &local);
    return grid_after(ch, grid, rwb_vdx_to_be(ch, 0, p.tdo, p.tex, p.tol));
}

int rwb_grid_vdx_qq(RwsChar* ch, int grid, const ocp_param* params)
{
    ocp_param local;
    const ocp_param& p = defaults_or(params, &local);
    return grid_after(ch, grid, rwb_vdx_to_qq(ch, grid, 0, p.tdo, p.tex, p.tol));
}

int rwb_grid_be_be(RwsChar* ch, int grid, const ocp_param*) { return grid_after(ch, grid, 0); }

int rwb_grid_be_qq(RwsChar* ch, int grid, const ocp_param* params)
{
    ocp_param local;
    const ocp_param& p = defaults_or(params, &local);
    return grid_after(ch, grid, rwb_be_to_qq(ch, 0, p.tdo, p.tex, p.tol));
}

int rwb_grid_be_vdx(RwsChar* ch, int grid, const ocp_param* params)
{
    if (!ch)
        return RWS_NO_CHAR;
    return grid_after(ch, grid, rwb_conv_be_vdx(ch, own_body(ch), params));
}

int rwb_grid_qq_qq(RwsChar* ch, int grid, const ocp_param*) { return grid_after(ch, grid, 0); }

int rwb_grid_qq_be(RwsChar* ch, int grid, const ocp_param*)
{
    if (!ch)
        return RWS_NO_CHAR;
    return grid_after(ch, grid, rwb_qq_to_be(ch, rws_char_body(ch, 15000)));
}

int rwb_grid_qq_vdx(RwsChar* ch, int grid, const ocp_param* params)
{
    if (!ch)
        return RWS_NO_CHAR;
    return grid_after(ch, grid, rwb_conv_qq_vdx(ch, own_body(ch), params));
}

int rwb_vdx_to_be_defaults(RwsChar* ch) { return rwb_vdx_to_be(ch, 0, 1.0f, 30.0f, 15.0f); }

int rwb_vdx_to_qq_defaults(RwsChar* ch)
{
    if (!ch)
        return RWS_NO_CHAR;
    return rwb_vdx_to_qq(ch, rws_char_body(ch, 15000), 0, 1.0f, 30.0f, 15.0f);
}

int rwb_qq_to_vdx(RwsChar* ch, int units_per_em)
{
    if (!ch)
        return RWS_NO_CHAR;
    RecordBackup backup(ch);
    if (backup.status() != 0)
        return ch->status = backup.status();
    int st = rwb_qq_to_be(ch, units_per_em);
    if (st == 0)
        st = rwb_be_to_vdx(ch, units_per_em);
    return st != 0 ? backup.restore(ch, st) : (ch->status = 0);
}
