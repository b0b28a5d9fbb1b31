#include "application.h"

int main()
{
    return quillmark::runApplication();
}
