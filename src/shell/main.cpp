// zavutil: the program's entry point.
int main(int, char**) { return 0; }
