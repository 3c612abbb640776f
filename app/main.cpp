// Glimmer Pet's entry point (the game shell is wired here as it lands).
int main() { return 0; }
