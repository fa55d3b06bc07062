/*
 * Gives the expected contents of the states table as compile-time constants, one StateRow for each
 * record. The rows run alphabetically by state name, not by ranking, so a comparison by position
 * needs its input in that same order.
 */
#pragma once
// The 51 rows of table states in the fixture states.mdb, in the file's order, as mdb-export
// lists them: Ranking, Population, State.

struct StateRow {
    // Place by population, largest first: 1 is California with 38332521 and 51 is Wyoming with
    // 582658. Each number from 1 to 51 occurs once.
    int ranking;
    int population;
    // Points to a string literal, so nothing has to be freed; compare it as text, not as a
    // pointer.
    const char* state;
};

// Being inline, the array can be included by several sources without clashing definitions.
inline constexpr StateRow kStateRows[] = {
    {23, 4833722, "Alabama"},
    {47, 735132, "Alaska"},
    {15, 6626624, "Arizona"},
    {32, 2959373, "Arkansas"},
    {1, 38332521, "California"},
    {22, 5268367, "Colorado"},
    {29, 3596080, "Connecticut"},
    {45, 925749, "Delaware"},
    {49, 646449, "District of Columbia"},
    {4, 19552860, "Florida"},
    {8, 9992167, "Georgia"},
    {40, 1404054, "Hawaii"},
    {39, 1612136, "Idaho"},
    {5, 12882135, "Illinois"},
    {16, 6570902, "Indiana"},
    {30, 3090416, "Iowa"},
    {34, 2893957, "Kansas"},
    {26, 4395295, "Kentucky"},
    {25, 4625470, "Louisiana"},
    {41, 1328302, "Maine"},
    {19, 5928814, "Maryland"},
    {14, 6692824, "Massachusetts"},
    {9, 9895622, "Michigan"},
    {21, 5420380, "Minnesota"},
    {31, 2991207, "Mississippi"},
    {18, 6044171, "Missouri"},
    {44, 1015165, "Montana"},
    {37, 1868516, "Nebraska"},
    {35, 2790136, "Nevada"},
    {42, 1323459, "New Hampshire"},
    {11, 8899339, "New Jersey"},
    {36, 2085287, "New Mexico"},
    {3, 19651127, "New York"},
    {10, 9848060, "North Carolina"},
    {48, 723393, "North Dakota"},
    {7, 11570808, "Ohio"},
    {28, 3850568, "Oklahoma"},
    {27, 3930065, "Oregon"},
    {6, 12773801, "Pennsylvania"},
    {43, 1051511, "Rhode Island"},
    {24, 4774839, "South Carolina"},
    {46, 844877, "South Dakota"},
    {17, 6495978, "Tennessee"},
    {2, 26448193, "Texas"},
    {33, 2900872, "Utah"},
    {50, 626630, "Vermont"},
    {12, 8260405, "Virginia"},
    {13, 6971406, "Washington"},
    {38, 1854304, "West Virginia"},
    {20, 5742713, "Wisconsin"},
    {51, 582658, "Wyoming"},
};
