// The choice of analyser: the connection that probes a port and hands it to
// the analyser that answered. The one unit that knows every analyser; each
// analyser's own link knows only the interface (analysator.h).
#pragma once

#include "analysator.h"

#include <functional>
#include <memory>
#include <string>

// An analyser connection that probes the port at each KobleTil and hands
// it to the analyser that answered: a LiteVNA or a NanoVNA-H/H4. Until then
// (and after a failed connection) it is not connected and describes
// nothing. A port that did not identify itself is closed without anything
// more written to it.
using TPortFabrikk = std::function<std::unique_ptr<TSeriellPort>()>;
std::unique_ptr<TAnalysator> LagAnalysatorKobling(TPortFabrikk fabrikk);

// What answers on the port of the selector text, for "porter --proev":
// "LiteVNA (variant 2, …)", "NanoVNA-H4 (fastvare …)" or why nothing
// usable answered. Connects and disconnects again.
std::string ProevAnalysator(const TPortFabrikk& fabrikk, const std::string& valg);
