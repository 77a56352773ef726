// The one compiled copy of the non-template code of Asio, its SSL layer and Beast. The whole tree
// is built with BOOST_ASIO_SEPARATE_COMPILATION and BOOST_BEAST_SEPARATE_COMPILATION, so their
// headers only declare that code and each binary gets it once, from this unit, instead of once
// per unit that includes them.
#include <boost/asio/impl/src.hpp>
#include <boost/asio/ssl/impl/src.hpp>
#include <boost/beast/src.hpp>
