#pragma once
// A debug allocator for the skin tests. While a GuardedHeap::Scope is open, every operator new of
// this test program gets pages of its own; operator delete gives those pages back to the system
// and never hands them out again, so any later read or write of a freed block faults at once. The
// fault is reported with the block's address and ends the test program: a use after free fails
// every time, not only when the freed memory happens to be reused.

namespace tvx::test::GuardedHeap {

class Scope {
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

// Blocks handed out and freed in guarded pages since the program started.
long Allocated();
long Freed();

}  // namespace tvx::test::GuardedHeap
