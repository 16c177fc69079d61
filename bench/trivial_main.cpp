// The smallest program that prints one line the way gmain does.
#include <iostream>

int main() {
  std::cout << 3 << std::endl;
  return 0;
}
