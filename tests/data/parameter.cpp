P()
{
#define  N                                 ( 10 )
  //PARAMETER ( N = 10 )

float  X[N];

  X( 1 ) = N;
}
