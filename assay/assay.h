#pragma once
#include <cstdint>

#include "assay/assay_state.h"
#include "assay/dialogue.h"
#include "assay/specimens.h"
#include "platform/dos/dos.h"

namespace assay {

// The program's routines, one job each; every option returns to the menu.

// menu.cpp: the title screen, then the menu until option 12.
void RunAssayFit(AssayState& state, Dialogue& io, pc::Dos& dos);
void ShowTitle(Dialogue& io);
void OptionsMenu(AssayState& state, Dialogue& io, pc::Dos& dos);

// fit_screens.cpp: options 1 to 5.
void ClearFits(AssayState& state);
void ShowFitName(Dialogue& io, Fit fit);
void ShowFitResults(const AssayState& state, Dialogue& io, Fit fit);
// Computes the fit of menu number n (1 to 4) or, for 5, all four and the best;
// returns the fit that is then current: n's, the best one, or none when none
// could be computed.
Fit ComputeFit(AssayState& state, Dialogue& io, int16_t n);

// curve_entry.cpp: options 7 and 6.
void EnterStandardCurve(AssayState& state, Dialogue& io, pc::Dos& dos);
void EditOrList(AssayState& state, Dialogue& io);

// curve_file_io.cpp: ASSAY.TXT, written at the end of every entry and read by option 10.
void SaveCurve(const AssayState& state, Dialogue& io, pc::Dos& dos);
void LoadCurve(AssayState& state, Dialogue& io, pc::Dos& dos);

// sample_computations.cpp: option 8.
void SampleComputations(AssayState& state, Dialogue& io, pc::Dos& dos);

// hardcopy.cpp: option 9 and the specimen tables, on LPT1.
void PrintCurve(const AssayState& state, Dialogue& io, pc::Dos& dos);
void PrintSampleReport(const SpecimenTable& table, int count, bool paired, Dialogue& io, pc::Dos& dos);

// show_graph.cpp: option 11.
void ShowGraph(const AssayState& state, Dialogue& io, Fit fit);

}  // namespace assay
