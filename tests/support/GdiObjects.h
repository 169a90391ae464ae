#pragma once
// The GDI objects this process holds, counted in process: those the program's owners made and
// those the system's controls made for it.

namespace tvx::test {

// GetGuiResources where it answers; under Wine, which answers 0, the live entries of the process's
// GDI handle table (the PEB's GdiSharedHandleTable, which Wine keeps per process).
long GdiObjectsInProcess();

}  // namespace tvx::test
