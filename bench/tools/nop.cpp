// nop: a program that does nothing and exits 0, linked statically so that
// starting it costs as little as a program can.
int main() {
    return 0;
}
