/*
 * Pairs identifiers with the control names used at run time, then lists fourteen of them a second
 * time in the scoreboard's order. The declarations serve lookup by name, the list serves lookup by
 * field number, and eigenschaften.cpp checks the list against the scoreboard while compiling.
 */
#pragma once

// The statistics window's controls, by the object names they carry: the one spelling that the
// window's form, its own code, the tests, the tools and the benchmarks all use. In the form's
// order.

namespace kelvarn {

struct EigenschaftenNames {
    // The suffix _0 stands for "(0)" in the string, since an identifier cannot contain
    // parentheses. The numbers run 0, 1, 4, 2, 3, 5, 6, 7 because the form's order is back to
    // front, not numeric.
    static constexpr char16_t Image3_0[] = u"Image3(0)";
    static constexpr char16_t Image3_1[] = u"Image3(1)";
    static constexpr char16_t Image3_4[] = u"Image3(4)";
    static constexpr char16_t Image3_2[] = u"Image3(2)";
    static constexpr char16_t Image3_3[] = u"Image3(3)";
    static constexpr char16_t Image3_5[] = u"Image3(5)";
    static constexpr char16_t Image3_6[] = u"Image3(6)";
    static constexpr char16_t Image3_7[] = u"Image3(7)";
    static constexpr char16_t Line3[] = u"Line3";
    static constexpr char16_t Line4[] = u"Line4";
    static constexpr char16_t Line2[] = u"Line2";
    static constexpr char16_t Line1[] = u"Line1";
    // This and the next two are created invisible and outside the table, yet need their labels
    // because each scoreboard field has an entry in the list below.
    static constexpr char16_t onLine[] = u"onLine";
    static constexpr char16_t AktSpieler[] = u"AktSpieler";
    static constexpr char16_t Trinker[] = u"Trinker";
    static constexpr char16_t Frame1[] = u"Frame1";
    // The numbered labels hold fixed captions and units; none of them appears in the field list,
    // so scoreboard changes leave them alone.
    static constexpr char16_t Label1[] = u"Label1";
    static constexpr char16_t AnzSpieler[] = u"AnzSpieler";
    static constexpr char16_t Label2[] = u"Label2";
    static constexpr char16_t SchnellstesB[] = u"SchnellstesB";
    static constexpr char16_t Label6[] = u"Label6";
    static constexpr char16_t Label5[] = u"Label5";
    static constexpr char16_t SchnellstesBSpieler[] = u"SchnellstesBSpieler";
    static constexpr char16_t Label3[] = u"Label3";
    static constexpr char16_t LangsamstesB[] = u"LangsamstesB";
    static constexpr char16_t Label7[] = u"Label7";
    static constexpr char16_t Label4[] = u"Label4";
    static constexpr char16_t LangsamstesBSpieler[] = u"LangsamstesBSpieler";
    static constexpr char16_t Label8[] = u"Label8";
    static constexpr char16_t AnzMeiste[] = u"AnzMeiste";
    static constexpr char16_t Label10[] = u"Label10";
    static constexpr char16_t Label12[] = u"Label12";
    static constexpr char16_t SpMeiste[] = u"SpMeiste";
    static constexpr char16_t Label9[] = u"Label9";
    static constexpr char16_t AnzWenigste[] = u"AnzWenigste";
    static constexpr char16_t Label11[] = u"Label11";
    static constexpr char16_t Label13[] = u"Label13";
    static constexpr char16_t SpWenigste[] = u"SpWenigste";
    static constexpr char16_t Label14[] = u"Label14";
    static constexpr char16_t insBier[] = u"insBier";
    static constexpr char16_t Label15[] = u"Label15";
    static constexpr char16_t Label16[] = u"Label16";
    static constexpr char16_t Runden[] = u"Runden";
    // Not a scoreboard field, so it is looked up on its own by this name.
    static constexpr char16_t Ok[] = u"Ok";

    // The labels that show the scoreboard's fields, in the order of Scoreboard::Field: each
    // carries its field's name.
    static constexpr const char16_t* fields[] = { AnzSpieler, onLine, Trinker, AktSpieler, SchnellstesB,
        SchnellstesBSpieler, LangsamstesB, LangsamstesBSpieler, AnzMeiste, SpMeiste, AnzWenigste, SpWenigste,
        insBier, Runden };
};

} // namespace kelvarn
