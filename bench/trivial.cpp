// The yardstick of the bench's start figure: a program that starts, writes
// one line and ends, built with the same compiler and flags as Tollivan.
#include <iostream>

int main() { std::cout << "x" << std::endl; }
