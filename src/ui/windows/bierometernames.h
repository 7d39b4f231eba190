#pragma once

// The drink timer window's controls, by the object names they carry: the one spelling that the
// window's form, its own code, the tests, the tools and the benchmarks all use. In the form's
// order.

namespace kelvarn {

struct BierometerNames {
    static constexpr char16_t Shape1[] = u"Shape1";
    static constexpr char16_t Zeit[] = u"Zeit";
    static constexpr char16_t Image1[] = u"Image1";
    static constexpr char16_t Image10[] = u"Image10";
    static constexpr char16_t AktSpieler[] = u"AktSpieler";
    static constexpr char16_t Image7[] = u"Image7";
    static constexpr char16_t Image9[] = u"Image9";
    static constexpr char16_t Line4[] = u"Line4";
    static constexpr char16_t Line3[] = u"Line3";
    static constexpr char16_t Image3[] = u"Image3";
    static constexpr char16_t Image8[] = u"Image8";
    static constexpr char16_t Image4[] = u"Image4";
    static constexpr char16_t Line1[] = u"Line1";
    static constexpr char16_t Line2[] = u"Line2";
    static constexpr char16_t Image5[] = u"Image5";
    static constexpr char16_t Image6[] = u"Image6";
    static constexpr char16_t Image2[] = u"Image2";
    static constexpr char16_t Start[] = u"Start";
    static constexpr char16_t Stopp[] = u"Stopp";
    static constexpr char16_t Ok[] = u"Ok";
    static constexpr char16_t Abbrechen[] = u"Abbrechen";
};

} // namespace kelvarn
