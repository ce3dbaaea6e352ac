/*
**> Scaled norm with a switch on its kind; FORTRAN-only syntax throughout.
*/
double SNORM( KIND, N, X, SIGN )
{
#define  EPS                                 ( 1.0e-10 )
  //PARAMETER          ( EPS = 1.0D-10 )
  //INTRINSIC          ABS, DBLE, MAX, SQRT

int    KIND, N;
double X[ * ], SIGN;
int    I;
int    DONE;
double S, T;

  S = 0.0e0;
  DONE = false;
  switch ( KIND ) { case 1: goto cont10; case 2: goto cont20; case 3: goto cont30; }
cont10: ;
  for ( I = 0; I < N; I++ )
  {
    S = std::max( { S, std::abs( X( I ) ), EPS } );
cont15: ;
  }
  goto cont40;
cont20: ;
  for ( I = 0; I < N; I++ )
  {
    S = S + std::pow( X( I ), 2 );
cont25: ;
  }
  S = std::sqrt( S );
  goto cont40;
cont30: ;
  T = std::pow( double( N ), ( -1 ) ) * std::pow( 2.e+1, std::pow( N, 2 ) );
  S = SIGN( T, 1.5e0 );
  if( S>0 && !DONE ) S = S*std::min( T, .5e-3 );
cont40: ;
  if ( S - EPS <= 0 ) goto cont50; else goto cont60;
cont50: ;
  DONE = true;
cont60: ;
  SNORM = S;
  REPORT( "MAX(1,2)**2 .TRUE. 1.0D0", DONE );
  return SNORM;
}
