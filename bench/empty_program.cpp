// A program that does nothing, a static PIE as Velko's release is: its peak memory is the
// least any measured run can show, so the benchmark checks its memory figures on it.
int main() { return 0; }
