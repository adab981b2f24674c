/*
 * A function-local static: one shared instance, created on first use.
 */
#include "RitornoRelativo.h"

RitornoRelativo& RitornoRelativo::corrente() {
    static RitornoRelativo stato;
    return stato;
}
