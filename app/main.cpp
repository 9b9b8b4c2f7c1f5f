#include "app/QuenmarkMain.h"

int main(int argc, char **argv)
{
    return quenmarkMain(argc, argv);
}
