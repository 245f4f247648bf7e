#pragma once

#include <QStringList>

// The initialization and finalization sections of the module's units. A unit that registers classes by name
// adds its two sections with a static object of its file:
//
//   [[maybe_unused]] const bool unitInit = QpcAddUnitInit("qpcFClassi", &Register, &UnRegister);
//
// The module entry runs every initialization when the module is loaded, in the order they were added, and every
// finalization in the reverse order when it is unloaded. Tests run them the same way.
using TQpcUnitSection = void (*)();

bool QpcAddUnitInit(const char *unit, TQpcUnitSection initialization, TQpcUnitSection finalization);
// Runs the initializations not yet run (a second call runs only units added since).
void QpcRunUnitInitializations();
// Runs the finalizations of the units initialized, newest first.
void QpcRunUnitFinalizations();
// The units added, in order (for diagnostics and tests).
QStringList QpcUnitNames();
