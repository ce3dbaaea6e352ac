/*
**> Index of the element of largest magnitude, scanning a strided vector.
*/
int IAMAXS( N, DX, INCX )
{
  //IMPLICIT NONE
  //INTRINSIC          DABS
/*
**
*/

int    N, INCX;
double DX[ * ];
int    I, IX;
double DMAX;

  IAMAXS = 0;
  if( N<1 || INCX<=0 ) return IAMAXS;
  IAMAXS = 1;
  if( N==1 ) return IAMAXS;
  // unit stride
  if( INCX==1 ) 
  {
    DMAX = DABS( DX( 1 ) );
    for ( I = 1; I < N; I++ )
    {
      if( DABS( DX( I ) )<=DMAX ) goto cont10;
      IAMAXS = I;
      DMAX = DABS( DX( I ) );
cont10:
    }
  }
  else if( INCX>N )
  {
    IX = 1;
    while( IX<=N )
    {
      IX = IX + INCX;
    }
  }
  else
  {
    IX = 1;
    DMAX = DABS( DX( 1 ) );
    IX = IX + INCX;
    for ( I = 1; I < N; I++ )
    {
      for ( IX = IX - 1; IX < IX; IX++ )
      {
        if( DABS( DX( IX ) )>DMAX ) IAMAXS = I;
cont20:
        if( DABS( DX( IX ) )>DMAX ) DMAX = DABS( DX( IX ) );
      }
      IX = IX + INCX;
cont30:
    }
  }
  return IAMAXS;
/*
**
**    End of IAMAXS
**
*/
}
