// A program that does nothing, linked as the floors are: its peak memory is the least any
// measured run can show, so the benchmark checks its memory figures on it.
int main() { return 0; }
