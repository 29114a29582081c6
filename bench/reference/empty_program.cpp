// The floor under the boot figure: a program that links what haulroad links and does nothing, so
// its start-up is the dynamic loader's and the libraries' own.
int main() {
    return 0;
}
