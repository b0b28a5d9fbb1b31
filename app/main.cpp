#include "app/application.h"

int main()
{
    return quillmark::runApplication();
}
