// Scaling of the analog inputs between the engineering values a user configures (offset UOF,
// correction factor KOR, format, gain, alarm limits) and the small integers the module stores.
#pragma once

#include "util.h"

namespace ostrel {

struct ai_user {
    double uof = 0;
    double kor = 0;
    long format = 0;
    long gain = 0;
    int lo_used = 0;
    double lo = 0;
    int hi_used = 0;
    double hi = 0;
    usym_t sym_uof, sym_kor, sym_format, sym_gain, sym_lo, sym_hi;
};

// The module's form; lo and hi are raw analog values 0 to 4095.
struct ai_runo {
    long uof = 0;
    long kor = 0;
    long format = 0;
    long gain = 0;
    long lo = 0;
    long hi = 4095;
};

// How precisely each decoded value is known: half a unit of the module's integer.
struct ai_tolerance {
    double uof = 0;
    double kor = 0;
    double lohi = 0;
};

constexpr long AI_RAW_MAX = 4095;
constexpr long AI_FIELD_MAX = 32767;

double ai_calc_kor_factor(long format, long gain);
double ai_calc_uof_factor(long gain);
// The line x = c0 + c1 * h between a user value h and a raw value x.
void ai_calc_polynom(double uof, double kor, long gain, double& c0, double& c1);

void ai_runo_set_empty(ai_runo& r);
bool ai_runo_is_empty(const ai_runo& r);

bool ai_user_to_runo(const ai_user& u, ai_runo& r);
bool ai_runo_to_user(const ai_runo& r, ai_user& u, ai_tolerance& tol);

// Rounds to the nearest integer, ties to even; values far outside any field (or not numbers at
// all) come back as a number that every range check refuses.
long ai_round(double x);

} // namespace ostrel
