/*
 * Holds the rules page's control names as compile-time constants, which the form table puts into
 * its rows and the constructor uses again to find the Ok button. A mistyped constant stops the
 * build, where a mistyped string would only show up as a failed lookup at run time.
 */
#pragma once

// The rules page's controls, by the object names they carry: the one spelling that the window's
// form, its own code, the tests, the tools and the benchmarks all use. In the form's order.

namespace kelvarn {

// Being a type, it can be given the short alias names in a source file; the board does the same
// with its own struct, so a name such as Label1 can exist in both without a clash.
struct RegelnNames {
    static constexpr char16_t Image2[] = u"Image2";
    static constexpr char16_t Image28[] = u"Image28";
    static constexpr char16_t Image1[] = u"Image1";
    static constexpr char16_t Image3[] = u"Image3";
    static constexpr char16_t Label2[] = u"Label2";
    static constexpr char16_t Image21[] = u"Image21";
    static constexpr char16_t Image4[] = u"Image4";
    static constexpr char16_t Image5[] = u"Image5";
    static constexpr char16_t Image6[] = u"Image6";
    static constexpr char16_t Label1[] = u"Label1";
    static constexpr char16_t Image27[] = u"Image27";
    static constexpr char16_t Image7[] = u"Image7";
    static constexpr char16_t Image8[] = u"Image8";
    static constexpr char16_t Label3[] = u"Label3";
    static constexpr char16_t Image22[] = u"Image22";
    // Stands to the left of Image9, at 16 against 80: the numbers say nothing about a control's
    // place.
    static constexpr char16_t Image10[] = u"Image10";
    static constexpr char16_t Image9[] = u"Image9";
    static constexpr char16_t Image11[] = u"Image11";
    static constexpr char16_t Label4[] = u"Label4";
    static constexpr char16_t Image23[] = u"Image23";
    static constexpr char16_t Image15[] = u"Image15";
    static constexpr char16_t Image16[] = u"Image16";
    static constexpr char16_t Image17[] = u"Image17";
    static constexpr char16_t Label5[] = u"Label5";
    static constexpr char16_t Image24[] = u"Image24";
    static constexpr char16_t Image12[] = u"Image12";
    static constexpr char16_t Image13[] = u"Image13";
    static constexpr char16_t Image14[] = u"Image14";
    static constexpr char16_t Label6[] = u"Label6";
    static constexpr char16_t Image25[] = u"Image25";
    static constexpr char16_t Image18[] = u"Image18";
    static constexpr char16_t Image19[] = u"Image19";
    static constexpr char16_t Image20[] = u"Image20";
    static constexpr char16_t Label7[] = u"Label7";
    static constexpr char16_t Image26[] = u"Image26";
    static constexpr char16_t Line1[] = u"Line1";
    static constexpr char16_t Line2[] = u"Line2";
    static constexpr char16_t Line3[] = u"Line3";
    static constexpr char16_t Line4[] = u"Line4";
    static constexpr char16_t Line5[] = u"Line5";
    static constexpr char16_t Line6[] = u"Line6";
    static constexpr char16_t Line8[] = u"Line8";
    // The one vertical line, dividing dice from texts at left 216.
    static constexpr char16_t Line7[] = u"Line7";
    static constexpr char16_t Line9[] = u"Line9";
    static constexpr char16_t Label8[] = u"Label8";
    // The only name here that the window's constructor looks up.
    static constexpr char16_t Command1[] = u"Command1";
};

} // namespace kelvarn
