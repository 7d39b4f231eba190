#pragma once

// The penalty page's controls, by the object names they carry: the one spelling that the window's
// form, its own code, the tests, the tools and the benchmarks all use. In the form's order.

namespace kelvarn {

struct StrafeNames {
    static constexpr char16_t Label1[] = u"Label1";
    static constexpr char16_t Image1[] = u"Image1";
    static constexpr char16_t Image3[] = u"Image3";
    static constexpr char16_t Label2[] = u"Label2";
    static constexpr char16_t Label3[] = u"Label3";
    static constexpr char16_t Opfer[] = u"Opfer";
    static constexpr char16_t Label8[] = u"Label8";
    static constexpr char16_t Label7[] = u"Label7";
    static constexpr char16_t Image5[] = u"Image5";
    static constexpr char16_t Label5[] = u"Label5";
    static constexpr char16_t Opfer2[] = u"Opfer2";
    static constexpr char16_t Label6[] = u"Label6";
    static constexpr char16_t Label4[] = u"Label4";
    static constexpr char16_t Henker[] = u"Henker";
    static constexpr char16_t Image2[] = u"Image2";
    static constexpr char16_t Image4[] = u"Image4";
    static constexpr char16_t Line1[] = u"Line1";
    static constexpr char16_t Line2[] = u"Line2";
    static constexpr char16_t Image6[] = u"Image6";
};

} // namespace kelvarn
