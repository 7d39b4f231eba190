#pragma once

// The board window's controls, by the object names they carry: the one spelling that the window's
// form, its own code, the tests, the tools and the benchmarks all use. In the form's order.

namespace kelvarn {

struct SpielfeldNames {
    static constexpr char16_t Wuerfel1[] = u"Würfel1";
    static constexpr char16_t Wuerfel2[] = u"Würfel2";
    static constexpr char16_t Wuerfel3[] = u"Würfel3";
    static constexpr char16_t Wuerfel4[] = u"Würfel4";
    static constexpr char16_t Wuerfel5[] = u"Würfel5";
    static constexpr char16_t Wuerfel6[] = u"Würfel6";
    static constexpr char16_t WuerfelNix[] = u"WürfelNix";
    static constexpr char16_t Shape1[] = u"Shape1";
    static constexpr char16_t Aktion[] = u"Aktion";
    static constexpr char16_t Gerecht[] = u"Gerecht";
    static constexpr char16_t Pasch[] = u"Pasch";
    static constexpr char16_t Bier[] = u"Bier";
    static constexpr char16_t Kurzen[] = u"Kurzen";
    static constexpr char16_t Richtungswechsel[] = u"Richtungswechsel";
    static constexpr char16_t Label3[] = u"Label3";
    static constexpr char16_t Label2[] = u"Label2";
    static constexpr char16_t Label1[] = u"Label1";
    static constexpr char16_t Frame1[] = u"Frame1";
    static constexpr char16_t Wuerfel_1[] = u"Würfel(1)";
    static constexpr char16_t Wuerfel_2[] = u"Würfel(2)";
    static constexpr char16_t Wuerfel_3[] = u"Würfel(3)";
    static constexpr char16_t cmdWURF[] = u"cmdWURF";
    static constexpr char16_t Ausgefuehrt[] = u"Ausgeführt";
    static constexpr char16_t Messen[] = u"Messen";

    // The three die slots; the store's blank die and six faces, by the face they show; the rule
    // icons in RuleIcon's order.
    static constexpr const char16_t* slots[] = { Wuerfel_1, Wuerfel_2, Wuerfel_3 };
    static constexpr const char16_t* store[] = { WuerfelNix, Wuerfel1, Wuerfel2, Wuerfel3, Wuerfel4, Wuerfel5, Wuerfel6 };
    static constexpr const char16_t* icons[] = { Gerecht, Pasch, Bier, Kurzen, Richtungswechsel };
};

} // namespace kelvarn
