#pragma once

#include <ostream>
#include <string>

// The demonstration's history: a year of access events for each Nolt of the demo organisation,
// written straight into the database of a data folder (the running server shares it). Run by
// the demo script after the demo Nolts have been sealed and shared through the protocol.
//
// Each Nolt that has no history yet gets its creation moved a year back (with the events the
// protocol recorded for it) and several hundred events since: openings, key requests,
// downloads and signatures from the people it is shared with, at working hours of their cities
// on several continents, with refused requests among them. A Nolt that already has a history is
// left alone, so running it again changes nothing. Answers the number of events added.
int seedDemoEvents(const std::string &dataDir, std::ostream &log);
