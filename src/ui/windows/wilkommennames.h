#pragma once

// The welcome window's controls, by the object names they carry: the one spelling that the window's
// form, its own code, the tests, the tools and the benchmarks all use. In the form's order.

namespace kelvarn {

struct WilkommenNames {
    static constexpr char16_t Image4[] = u"Image4";
    static constexpr char16_t Image1[] = u"Image1";
    static constexpr char16_t Image2[] = u"Image2";
    static constexpr char16_t Line1[] = u"Line1";
    static constexpr char16_t Line2[] = u"Line2";
    static constexpr char16_t Image3[] = u"Image3";
    static constexpr char16_t Image5[] = u"Image5";
    static constexpr char16_t Image7[] = u"Image7";
    static constexpr char16_t Image8[] = u"Image8";
    static constexpr char16_t Image6[] = u"Image6";
    static constexpr char16_t fehler[] = u"fehler";
    static constexpr char16_t Label1[] = u"Label1";
    static constexpr char16_t Label2[] = u"Label2";
    static constexpr char16_t AnzSpieler[] = u"AnzSpieler";
    static constexpr char16_t Ok[] = u"Ok";
};

} // namespace kelvarn
