#include "kestrune/platform/runtime/ShortestDouble.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

namespace {

struct Decimal {
    char digits[20] = {};  // significant digits, no leading zero (except for the value 0)
    int count = 0;
    int exponent = 0;  // the value is 0.d1d2... x 10^(exponent + 1), i.e. d1.d2... x 10^exponent
};

// The d-digit decimal nearest to v, from printf's correctly rounded %e.
Decimal nearest(double v, int count) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*e", count - 1, v);
    Decimal d;
    const char* p = buf;
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits[d.count++] = *p;
    d.exponent = std::atoi(p + 1);
    return d;
}

double parse(const Decimal& d) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "0.%.*se%d", d.count, d.digits, d.exponent + 1);
    return std::strtod(buf, nullptr);
}

// The neighbour of d one unit in its last digit away, up or down, in magnitude.
bool step(Decimal& d, bool up) {
    int i = d.count - 1;
    if (up) {
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i < 0) {  // 99..9 -> 100..0: one more power of ten, same count of digits
            d.digits[0] = '1';
            ++d.exponent;
            return true;
        }
        ++d.digits[i];
        return true;
    }
    while (i >= 0 && d.digits[i] == '0') d.digits[i--] = '9';
    if (i < 0) return false;
    if (--d.digits[i] == '0' && i == 0) {  // 100..0 -> 099..9: one power of ten less
        std::memmove(d.digits, d.digits + 1, static_cast<size_t>(d.count - 1));
        d.digits[d.count - 1] = '9';
        --d.exponent;
    }
    return true;
}

// The fewest significant digits that read back as v. Among decimals of that length the one
// nearest to v wins; printf gives it, except where the nearest falls just outside the values
// that read back as v (at a power of two, where the gap below is half the gap above) while its
// neighbour on the other side of v is inside.
Decimal shortest(double magnitude) {
    for (int count = 1; count < 17; ++count) {
        Decimal d = nearest(magnitude, count);
        const double back = parse(d);
        if (back == magnitude) return d;
        Decimal other = d;
        if (step(other, back < magnitude) && parse(other) == magnitude) return other;
    }
    return nearest(magnitude, 17);
}

}  // namespace

size_t shortestDouble(double v, char* out) {
    std::string text;
    if (std::signbit(v)) text += '-';
    const double magnitude = std::fabs(v);
    if (magnitude == 0) {
        text += '0';
    } else {
        const Decimal d = shortest(magnitude);
        const std::string digits(d.digits, static_cast<size_t>(d.count));
        std::string fixed;
        if (d.exponent < 0) {
            fixed = "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + digits;
        } else if (d.exponent + 1 >= d.count) {
            // A whole number's fixed form spells out its exact value, as long as the shortest digits.
            char whole[320];
            std::snprintf(whole, sizeof whole, "%.0f", magnitude);
            fixed = whole;
        } else {
            fixed = digits.substr(0, static_cast<size_t>(d.exponent + 1)) + "." +
                    digits.substr(static_cast<size_t>(d.exponent + 1));
        }
        std::string scientific = digits.substr(0, 1);
        if (d.count > 1) scientific += "." + digits.substr(1);
        char exponent[16];
        std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+',
                      d.exponent < 0 ? -d.exponent : d.exponent);
        scientific += exponent;
        text += fixed.size() <= scientific.size() ? fixed : scientific;
    }
    std::memcpy(out, text.data(), text.size());
    return text.size();
}

}  // namespace platform
