// The floor checks' program: it only exists so that the linker resolves
// every object of one floor against the floors below it (tools/CMakeLists.txt).
int main()
{
    return 0;
}
